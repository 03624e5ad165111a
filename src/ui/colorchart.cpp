#include "colorchart.h"

#include "model/palette.h"
#include "output/qtdrawing.h"

#include <QGridLayout>
#include <QToolButton>

ColorChart::ColorChart(const RugDesign& design, QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setSpacing(1);
    for (int c = 1; c <= 64; ++c) {
        auto* choice = new QToolButton(this);
        const QColor color = ToQColor(PaletteEntryColor(design, c));
        choice->setText(QString::number(c));
        choice->setAccessibleName(QStringLiteral("Color ") + QString::number(c));
        choice->setObjectName(QStringLiteral("ChartColor%1").arg(c));
        choice->setFixedSize(34, 26);
        // Flat, with no bevel of the style's blended into it: the swatch is the palette's color
        // exactly, which is what the weaver compares a fabric with.
        choice->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %1; }"
                           "QToolButton:hover, QToolButton:focus { border: 2px solid %2; }")
                .arg(color.name(),
                     color.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
        connect(choice, &QToolButton::clicked, this, [this, c] { emit chosen(c); });
        layout->addWidget(choice, (c - 1) / 8, (c - 1) % 8);
    }
}
