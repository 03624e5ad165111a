#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string>

// Writes the image as a BMP file, whole or not at all, replacing a file of that name. Gives why
// it could not be written.
std::optional<std::string> SaveBitmap(const QImage& image, const QString& path);
