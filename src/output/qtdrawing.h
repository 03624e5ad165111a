#pragma once

#include "model/palette.h"

#include <QColor>
#include <QFont>
#include <QImage>

// What every Qt drawing of a design shares: the twip, colors, the logical resolution of images,
// and the font.

// Positions of a drawing are twips, 1/1440 inch.
inline constexpr double kTwipsPerInch = 1440;

QColor ToQColor(Rgb color);

// Gives an image a logical resolution, so that twips and font sizes map onto it as onto a
// screen or a page of that many dots per inch.
void SetLogicalDpi(QImage& image, double dpi);

// The font the window and the images draw text in.
QFont DesignFont(float points = 12, bool italic = false);

// The most pixels a picture made for a file may hold: four bytes each, a gigabyte at most, so
// that no resolution asks this machine, or a weaver's, for more memory than it has.
inline constexpr double kLargestPicturePixels = 256.0 * 1024 * 1024;
