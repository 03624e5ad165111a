// Nothing the weaver made is lost by the window: closing it by its frame saves as Exit does and
// asks before losing what cannot be saved, Save As never replaces fabrics unasked, the recent
// designs keep their names byte for byte, and a large design view is drawn off the window's
// thread. Through the real window on the offscreen platform, with files on disk.
#include "engine/pages/designview.h"
#include "model/designfile.h"
#include "model/fabrics.h"
#include "model/loomprogress.h"
#include "model/loomsettings.h"
#include "output/paintersurface.h"
#include "support/smallfilesystem.h"
#include "support/windowfixture.h"
#include "ui/atloomview.h"
#include "ui/fabricstable.h"
#include "ui/persistentcanvas.h"
#include "ui/workbench.h"

#include <QDoubleSpinBox>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace fs = std::filesystem;

namespace {

using KeepingEditsTest = WindowFixture;

double WidthIn(const fs::path& file) {
    RugDesign design;
    EXPECT_EQ(ReadDesignFile(design, file), std::nullopt);
    return design.RugWidth.ToNumber().value_or(-1);
}

QDoubleSpinBox* WorkbenchBox(MainWindow& window, const QString& name) {
    for (auto* box : window.findChildren<QDoubleSpinBox*>())
        if (box->accessibleName() == name)
            return box;
    ADD_FAILURE() << "no control named " << name.toStdString();
    return nullptr;
}

// The window open on a design on a disk that is full from then on.
class FullDiskTest : public WindowFixture {
protected:
    void SetUp() override {
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a small file system here";
        WriteDesign(File(), 20);
        Open(File());
        disk.Fill();
    }

    fs::path File() const { return disk.Path() / "rugdata.txt"; }

    SmallFileSystem disk;
};

TEST_F(FullDiskTest, ClosingByTheFrameSavesAnEditAndAsksBeforeLosingOneItCannotSave) {
    EditWidthTo40(); // its save fails: the edit is only in the window
    EXPECT_TRUE(Told("notice Design not saved"));
    EXPECT_EQ(WidthIn(File()), 20);

    // The weaver keeps the window open: nothing is lost.
    services.confirmations = {false};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Told("confirm Close without saving?: Closing Tavorin now loses what it could not "
                     "save:\n\nThe design: "));
    EXPECT_EQ(WidthIn(File()), 20);

    // Room again: closing saves the edit, and asks nothing.
    disk.Free();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(WidthIn(File()), 40);
    EXPECT_TRUE(services.confirmations.empty());
}

TEST_F(FullDiskTest, AFabricSaveThatFailedIsTriedAgainAtClose) {
    window->FabricsPanel().Rename(9, "blue denim");
    EXPECT_FALSE(fs::exists(FabricFileFor(File())));
    disk.Free();
    EXPECT_TRUE(window->close());
    Fabrics saved;
    ASSERT_EQ(ReadFabricFile(saved, FabricFileFor(File())), std::nullopt);
    EXPECT_EQ(FabricName(saved, 9), "blue denim");
}

TEST_F(FullDiskTest, ALoomThatCouldNotBeSavedIsKeptNamedAtCloseAndSavedOnceThereIsRoom) {
    WorkbenchBox(*window, "Edit warp ends per inch")->setValue(8);
    EXPECT_FALSE(fs::exists(LoomFileFor(File())));
    services.confirmations = {false};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(Told("confirm Close without saving?: Closing Tavorin now loses what it could not "
                     "save:\n\nThe loom: "));
    disk.Free();
    EXPECT_TRUE(window->close());
    LoomSettings saved;
    ASSERT_EQ(ReadLoomFile(saved, LoomFileFor(File())), std::nullopt);
    EXPECT_EQ(saved.endsPerInch, 8);
}

TEST_F(FullDiskTest, APickThatCouldNotBeSavedIsKeptAskedAboutAtCloseAndSavedOnceThereIsRoom) {
    Action("AtTheLoom")->trigger();
    auto* loom = window->findChild<AtLoomView*>(QStringLiteral("AtTheLoom"));
    ASSERT_NE(loom, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loom->Ready(); }, 10000));
    QTest::keyClick(loom, Qt::Key_Space);
    EXPECT_EQ(loom->Pick(), 2);
    EXPECT_FALSE(fs::exists(ProgressFileFor(File())));
    services.confirmations = {false};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(Told("confirm Close without saving?: Closing Tavorin now loses what it could not "
                     "save:\n\nThe pick under way at the loom, pick 2: "));
    disk.Free();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ReadBytes(ProgressFileFor(File())), "pick 2\n");
}

TEST_F(KeepingEditsTest, AChangePutAsideByRevertIsAskedAboutAtCloseUntilUndoBringsItBack) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    WorkbenchBox(*window, "Edit rug width")->setValue(30);
    ASSERT_TRUE(window->Session().HasPendingChange());
    window->Session().Revert(); // the change not yet saved is put aside, for Undo
    EXPECT_EQ(Width(), 20);

    services.confirmations = {false};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(Told("confirm Close without saving?: Closing Tavorin now loses what it could not "
                     "save:\n\nThe design as it was before rugdata.txt was read again: only "
                     "Design > Undo brings it back."));

    window->Session().Undo();
    EXPECT_EQ(WidthIn(dir / "rugdata.txt"), 30);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(services.confirmations.empty());
}

TEST_F(KeepingEditsTest, SaveAsNeverReplacesFabricsBesideTheCopyUnaskedOrUnread) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteBytes(FabricFileFor(dir / "rugdata.txt"), "9 - blue denim\n");
    const std::string damaged = "9 - one\n9 - twice\n";
    WriteBytes(FabricFileFor(dir / "damaged.txt"), damaged);
    const std::string another = "# another design's\n25 - old red\n";
    WriteBytes(FabricFileFor(dir / "another.txt"), another);
    Open(dir / "rugdata.txt");

    // A fabric file that does not read is left as it is, and the weaver told.
    dialogs.files = {Text(dir / "damaged.txt")};
    Action("SaveDesignAs")->trigger();
    EXPECT_EQ(window->DesignFile(), dir / "damaged.txt");
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "damaged.txt")), damaged);
    EXPECT_TRUE(Told("notice Fabrics not saved: " + FabricFileFor(dir / "damaged.txt").string() +
                     ": line 2: color 9 is given twice"));

    // Fabrics that read are replaced only at the weaver's word, asked by their file's name.
    window->Session().Open(dir / "rugdata.txt");
    services.confirmations = {false};
    dialogs.files = {Text(dir / "another.txt")};
    Action("SaveDesignAs")->trigger();
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "another.txt")), another);
    EXPECT_TRUE(Told("confirm Fabrics there already: " +
                     FabricFileFor(dir / "another.txt").string() + " already names fabrics."));

    window->Session().Open(dir / "rugdata.txt");
    services.confirmations = {true};
    dialogs.files = {Text(dir / "another.txt")};
    Action("SaveDesignAs")->trigger();
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "another.txt")), "9 - blue denim\n");
}

TEST_F(KeepingEditsTest, RecentDesignsKeepTheirNamesByteForByteAndEightAtMost) {
    // A name in Latin-1, which is no UTF-8, and a control byte.
    const fs::path odd = dir / "r\xE9g\x1b.txt";
    WriteDesign(odd, 30);
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    ASSERT_TRUE(window->Session().Open(odd));
    EXPECT_EQ(window->Session().Recent().Designs().front(), odd);

    window->Session().Open(dir / "rugdata.txt");
    auto* menu = window->findChild<QMenu*>("RecentDesigns");
    emit menu->aboutToShow();
    QAction* entry = menu->actions()[1];
    EXPECT_TRUE(entry->text().contains(QStringLiteral("\\x1b.txt"))) << entry->text().toStdString();
    entry->trigger();
    EXPECT_EQ(window->DesignFile(), odd);
    EXPECT_EQ(Width(), 30);

    // A list made longer elsewhere is read as its first eight.
    QSettings settings;
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("/rugs/%1.txt").arg(i);
    settings.setValue("designs/recent", many);
    const auto recent = window->Session().Recent().Designs();
    ASSERT_EQ(recent.size(), 8u);
    EXPECT_EQ(recent.back(), fs::path("/rugs/7.txt"));
}

TEST_F(KeepingEditsTest, StaleSavesBesideTheFabricFileAndACopyAreCleared) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteDesign(dir / "copy.txt", 20);
    // Left by a save whose program no longer runs (no process has so high a number).
    const fs::path staleFabrics = dir / ".rugdata.txt.fabrics.saving-99999999-0";
    const fs::path staleCopy = dir / ".copy.txt.saving-99999999-0";
    WriteBytes(staleFabrics, "half");
    WriteBytes(staleCopy, "half");
    Open(dir / "rugdata.txt");
    EXPECT_FALSE(fs::exists(staleFabrics));
    window->Session().Open(dir / "copy.txt");
    EXPECT_FALSE(fs::exists(staleCopy));
}

TEST_F(KeepingEditsTest, ALargeDesignViewIsDrawnOffTheWindowsThreadNewestFirst) {
    // Hundreds of thousands of pieces: 4000 picks to the inch.
    WriteBytes(dir / "rugdata.txt",
               "W\n20\nL\n36\nP\n4000\nS\n1.5\nR\n1\nN\n2\nZ\n50,50\nC\n9,25\nH\n0\n");
    Open(dir / "rugdata.txt");
    QDoubleSpinBox* width = WorkbenchBox(*window, "Edit rug width");
    for (int nudge = 1; nudge <= 10; ++nudge) {
        width->setValue(20 + nudge);
        // The nudge comes back at once; its picture follows from a worker.
        EXPECT_FALSE(window->DesignViewShown());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->DesignViewShown(); }, 60000));

    // What shows is the newest design's view, as drawing it at once would have shown it.
    auto* canvas = window->findChild<PersistentCanvas*>(QStringLiteral("Form1Canvas"));
    QImage expected = canvas->BlankImageMaker()();
    {
        RugDesign newest = window->Design();
        PainterSurface surface(expected);
        ShowDesign(newest, surface);
    }
    EXPECT_EQ(window->Design().RugWidth, DesignValue::Number(30));
    EXPECT_TRUE(canvas->Present() == expected);
}

} // namespace
