#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>

// The most pixels a fabric picture may have before it is made smaller: 256 megapixels, as a
// picture Tavorin writes. Decoding costs time by the pixels, whatever the file's size on disk.
inline constexpr double kMostClothPicturePixels = 256.0 * 1024 * 1024;

// Reads a fabric picture that the fabric file names by `relative`, a path from the design's
// `folder`, at most `largestSide` pixels on its longer side: a regular file inside that folder
// (no link or `..` leads out of it), opened without waiting on a pipe or a device, of any PNG
// (grey, paletted, 16 bits, with alpha) or JPEG a scanner or phone writes. A PNG is made smaller
// row by row as it is decoded, so that its memory is that of the smaller picture. Nothing, with
// the reason in `why` (empty when there is no such file), when it cannot be read.
std::optional<QImage> ReadClothPicture(const std::filesystem::path& folder,
                                       const std::string& relative, int largestSide,
                                       std::string& why);
