/*
 * Turns twips into whole logical pixels at a given resolution.
 */
#include "twips.h"

#include <QScreen>
#include <QWidget>
#include <cmath>

double LogicalDpi(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

int TwipsToPixels(double twips, double dpi) {
    // At 96 dpi, 1440 twips are 96 pixels, and 100 are 6.67, rounded to 7.
    return static_cast<int>(std::lround(twips * dpi / 1440));
}

QRect TwipsRect(double left, double top, double width, double height, double dpi) {
    return QRect(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi),
                 TwipsToPixels(height, dpi));
}
