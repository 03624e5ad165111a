/*
 * Turns the design's colors, resolution and font into Qt's own.
 */
#include "qtdrawing.h"

#include <cmath>

QColor ToQColor(Rgb color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

void SetLogicalDpi(QImage& image, double dpi) {
    // An inch is 0.0254 meters, and Qt keeps whole dots per meter: 300 dpi becomes 11811.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
}

QFont DesignFont(float points, bool italic) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setItalic(italic);
    return font;
}
