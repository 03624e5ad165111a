// At the loom: the keyboard moves from pick to pick, and the pick under way is kept beside the
// design and found there again.
#include "model/loomprogress.h"
#include "support/designs.h"
#include "support/tempdir.h"
#include "ui/atloomview.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AtTheLoom, TheKeyboardMovesThroughThePicksAndTheProgressIsKeptBesideTheDesign) {
    TempDir dir;
    const auto file = dir / "rugdata.txt";
    {
        AtLoomView view(ExampleRug(), file);
        ASSERT_EQ(view.PickCount(), 145); // 36 inches at 4 picks an inch, and the last over the top
        EXPECT_EQ(view.Pick(), 1);
        view.show();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&view, Qt::Key_Space);
        EXPECT_EQ(view.Pick(), 4);
        QTest::keyClick(&view, Qt::Key_Backspace);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QTest::keyClicks(&view, "40");
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(view.Pick(), 40);
        QTest::keyClick(&view, Qt::Key_PageUp);
        EXPECT_EQ(view.Pick(), 39);
        // Pick 39 is laid from the left, as every odd pick is.
        QLabel* title = nullptr;
        QLabel* measures = nullptr;
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->accessibleName() == "Pick under way")
                title = label;
            if (label->accessibleName() == "Where the colors are")
                measures = label;
        }
        ASSERT_TRUE(title && measures);
        EXPECT_TRUE(title->text().startsWith("Pick 39 of 145, ")) << title->text().toStdString();
        EXPECT_TRUE(title->text().contains("left to right"));
        EXPECT_TRUE(measures->text().contains("color 9: ")) << measures->text().toStdString();
    }
    long kept = 0;
    ASSERT_EQ(ReadProgress(kept, ProgressFileFor(file)), std::nullopt);
    EXPECT_EQ(kept, 39);
    AtLoomView again(ExampleRug(), file);
    EXPECT_EQ(again.Pick(), 39);
    // Never past the last pick, nor before the first.
    again.GoTo(1000);
    EXPECT_EQ(again.Pick(), 145);
    again.GoTo(-3);
    EXPECT_EQ(again.Pick(), 1);
    // A progress file spoilt elsewhere starts at the first pick and says why.
    WriteBytes(ProgressFileFor(file), "halfway\n");
    AtLoomView spoilt(ExampleRug(), file);
    EXPECT_EQ(spoilt.Pick(), 1);

    // A design that cannot be drawn says why, and the keys do nothing.
    AtLoomView none(ExampleRug(-50), file);
    EXPECT_EQ(none.PickCount(), 0);
    QTest::keyClicks(&none, "12");
    QTest::keyClick(&none, Qt::Key_Backspace);
    QTest::keyClick(&none, Qt::Key_Return);
    QTest::keyClick(&none, Qt::Key_Space);
    bool said = false;
    for (QLabel* label : none.findChildren<QLabel*>())
        said = said || label->text().startsWith("Cannot draw the rug");
    EXPECT_TRUE(said);
}

} // namespace
