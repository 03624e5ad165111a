#pragma once

class QScrollArea;

// Keeps Tab going through the controls in `area` in the order they are shown, from the top down
// and left to right, however and whenever they were made (the segment and fabric rows are made
// anew as the design changes), and scrolls a control that takes the focus into view. The area
// itself is no stop.
void KeepTabOrderAsShown(QScrollArea& area);
