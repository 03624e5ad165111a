#pragma once

#include <QImage>
#include <optional>
#include <string>

class QIODevice;

// Writes `image` as a PNG of 8-bit RGB (with its alpha, when it has one) and its resolution,
// quickly: every row filtered by the row above ("Up") and deflated at zlib's fastest level but
// one. A rug's picture repeats its rows pick after pick, which the Up filter turns to zeros, so
// the file comes out about as small as a slow encoder's in a fifth of the time. Gives why it was
// not written.
std::optional<std::string> WritePng(const QImage& image, QIODevice& device);

// Writes `image` as a PNG (WritePng) or a BMP (WriteBmp), as `format` ("PNG" or "BMP") says.
std::optional<std::string> WritePixels(const QImage& image, QIODevice& device, const char* format);
