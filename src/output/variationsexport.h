#pragma once

#include "engine/looks/variations.h"

#include <QIODevice>
#include <QString>
#include <optional>
#include <string>

// Rugs in cells of a grid `columns` across and `rows` down, written as a picture to an open
// device, of the kind named ("png", "bmp", "svg", "pdf"), titled `title`: each cell two inches wide
// and two and a half high, at 96 dots per inch for the raster kinds. Gives why it could not be
// written.
std::optional<std::string> RenderRugCellsToDevice(const std::vector<RugCell>& cells, int columns,
                                                  int rows, const QString& title, QIODevice& device,
                                                  const QString& kind);

// The grid of pooling variations written as a picture to an open device, of the kind named
// ("png", "bmp", "svg", "pdf"): each cell two inches wide and two and a half high, at 96 dots per
// inch for the raster kinds. Gives why it could not be written.
std::optional<std::string> RenderVariationsToDevice(const RugDesign& design,
                                                    const VariationSteps& steps, QIODevice& device,
                                                    const QString& kind);
