// The color chart of the workbench shows each palette color exactly as the palette has it.
#include "model/palette.h"
#include "output/qtdrawing.h"
#include "ui/colorchart.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(ColorChart, EverySwatchIsItsPaletteColorExactlyAndAClickChoosesIt) {
    RugDesign design;
    FillPalette(design);
    ColorChart chart(design);
    chart.show();
    QTest::qWait(10);
    const QImage shown = chart.grab().toImage();
    for (const int color : {1, 9, 25, 40, 64}) {
        auto* swatch = chart.findChild<QToolButton*>(QStringLiteral("ChartColor%1").arg(color));
        ASSERT_NE(swatch, nullptr);
        // Inside the swatch, away from its number and its border.
        const QPoint inside = swatch->geometry().topLeft() + QPoint(4, 4);
        EXPECT_EQ(shown.pixel(inside) & 0xFFFFFF,
                  ToQColor(PaletteEntryColor(design, color)).rgb() & 0xFFFFFF)
            << color;
    }
    QSignalSpy chosen(&chart, &ColorChart::chosen);
    QTest::mouseClick(chart.findChild<QToolButton*>(QStringLiteral("ChartColor9")), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 9);
}

} // namespace
