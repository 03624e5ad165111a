// Long work on a worker: its progress shown, the window answering, a cancel that stops it.
#include "ui/longwork.h"

#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Lays picks until it is asked to stop, or until `most` are laid.
std::optional<std::string> LayPicks(const DrawingStop& stop, long most) {
    // At 200 microseconds or more a pick, the first test's thousand million picks would take over
    // two days, so only the stop request can end its loop.
    for (long pick = 0; pick < most && !stop.Requested(); ++pick) {
        stop.CountPick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

TEST(LongWork, ItShowsItsProgressAndTheWindowAnswersUntilCancelStopsIt) {
    QWidget window;
    window.show();
    int answered = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++answered; });
    tick.start(10);
    int shown = 0;
    QTimer::singleShot(300, [&] {
        auto* progress = window.findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        // Read before cancel(), which resets the dialog and its value.
        shown = progress->value();
        progress->cancel();
    });
    const auto result = RunLongWork(&window, "Exporting", 1e9, [](const DrawingStop& stop) {
        return LayPicks(stop, 1000000000);
    });
    // LayPicks gives nullopt even when stopped, so this text comes from RunLongWork itself.
    EXPECT_EQ(result, "Stopped before it was done.");
    EXPECT_GT(shown, 0);
    // A 10 ms tick can fire about 30 times before the cancel at 300 ms; asking for more than 5
    // leaves room for a slow machine.
    EXPECT_GT(answered, 5);
}

TEST(LongWork, WorkThatEndsGivesWhatItGave) {
    QWidget window;
    EXPECT_EQ(RunLongWork(&window, "Exporting", 10,
                          [](const DrawingStop& stop) { return LayPicks(stop, 10); }),
              std::nullopt);
    // A message the work returns itself comes back unchanged.
    EXPECT_EQ(RunLongWork(&window, "Exporting", 10,
                          [](const DrawingStop&) { return std::optional<std::string>("full"); }),
              "full");
}

} // namespace
