#pragma once

#include <QImage>
#include <optional>
#include <string>

class QIODevice;

// Writes `image` as a BMP of 24-bit color and its resolution, straight from its pixels, byte for
// byte as the toolkit's own writer makes a picture of colors (what sees through is dropped), but
// without looking through every image format the toolkit knows first. Gives why it was not
// written.
std::optional<std::string> WriteBmp(const QImage& image, QIODevice& device);
