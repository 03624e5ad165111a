#pragma once

#include "model/rugdesign.h"

#include <QWidget>

// The 64 colors of the design's palette in eight rows of eight, each a flat swatch of exactly
// its color with its number on it, to choose a segment's color with a click.
class ColorChart final : public QWidget {
    Q_OBJECT

public:
    ColorChart(const RugDesign& design, QWidget* parent = nullptr);

signals:
    void chosen(int color);
};
