#pragma once

#include "model/rugdesign.h"

#include <QWidget>
#include <array>

class QToolButton;

// The 64 colors of the design's palette in eight rows of eight, each a flat swatch of exactly
// its color with its number on it, named for a screen reader. A color is chosen with a click, or
// from the keyboard: the arrows move from swatch to swatch, Return or Space chooses.
class ColorChart final : public QWidget {
    Q_OBJECT

public:
    // `current`: the color the keyboard starts from (1 to 64; another starts from the first).
    ColorChart(const RugDesign& design, int current = 1, QWidget* parent = nullptr);

    // The color the keyboard is on.
    int Focused() const;

signals:
    void chosen(int color);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves or chooses by the key pressed; false for a key the chart does not take.
    bool Move(const QKeyEvent& event);

    std::array<QToolButton*, 64> m_swatches{};
    int m_current = 1;
};
