#pragma once

class QWidget;

// Lets `control` (a box of a number or a list to choose from) take the wheel only once it has
// been chosen, by a click or Tab: the wheel over a control not chosen scrolls what holds it, so
// that scrolling down a panel or a dialog never changes a value on the way.
void WheelOnlyWhenChosen(QWidget& control);
