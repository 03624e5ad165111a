#include "ui/qtservices.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(InputPrompt, IsWideEnoughForItsWholeTitleAndQuestion) {
    InputPrompt prompt(nullptr, {});
    // The title is far longer than the question: the frame's title bar, with its buttons, must
    // still show it whole.
    const PromptRequest request{"HIT ENTER for no change", "NUMBER OF COLOR SEGMENTS (LIMIT OF 10)",
                                "2", 4000, 0};
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QFontMetrics metrics(dialog->font());
        width = dialog->width();
        needed = std::max(metrics.horizontalAdvance(dialog->windowTitle()) + 100,
                          metrics.horizontalAdvance(dialog->labelText()));
        dialog->reject();
    });
    EXPECT_EQ(prompt.Ask(request), "");
    EXPECT_GT(needed, 200);
    EXPECT_GE(width, needed);
}

} // namespace
