// Where a popup opens: wholly on the screen that shows its control, below it when there is room.
#include "ui/popupplace.h"

#include <gtest/gtest.h>

namespace {

TEST(PopupPlace, APopupOpensBelowAboveOrWhereItFitsAndNeverOffTheScreen) {
    const QRect laptop(0, 0, 1366, 738); // a 1366 x 768 screen's room below a 30 px panel
    const QSize chart(420, 300);
    struct Case {
        const char* where;
        QRect anchor;
        QPoint expected;
    };
    const Case cases[] = {
        {"room below", QRect(100, 100, 40, 24), QPoint(100, 124)},
        {"no room below, room above", QRect(100, 600, 40, 24), QPoint(100, 300)},
        {"at the right edge", QRect(1340, 100, 24, 24), QPoint(946, 124)},
    };
    for (const Case& c : cases) {
        const QPoint place = PopupPlace(c.anchor, chart, laptop);
        EXPECT_EQ(place, c.expected) << c.where;
        EXPECT_TRUE(laptop.contains(QRect(place, chart))) << c.where;
    }
    // Room on neither side: lifted from below until its bottom is on the screen.
    EXPECT_EQ(PopupPlace(QRect(100, 300, 40, 24), QSize(420, 500), laptop), QPoint(100, 238));
    // Taller than the room: its top on the screen, so that the first row shows.
    EXPECT_EQ(PopupPlace(QRect(100, 600, 40, 24), QSize(420, 900), laptop).y(), 0);
}

} // namespace
