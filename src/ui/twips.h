#pragma once

#include <QRect>

class QWidget;

// Places and sizes of the window are twips (1/1440 inch); on screen they become logical pixels
// through the screen's logical resolution, so the layout keeps its proportions at any scale.
double LogicalDpi(const QWidget& widget);
int TwipsToPixels(double twips, double dpi);
QRect TwipsRect(double left, double top, double width, double height, double dpi);
