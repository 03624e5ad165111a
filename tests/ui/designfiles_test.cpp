// Several designs in one window: opening, making, copying and reverting design files, another
// program's change to the open one, the fabrics beside a design, and pictures exported from the
// window. Through the real window on the offscreen platform, with the design files on disk.
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/fabrics.h"
#include "model/loomprogress.h"
#include "output/fabricpictures.h"
#include "support/windowfixture.h"
#include "ui/atloomview.h"
#include "ui/cuttingplandialog.h"
#include "ui/exportpicturedialog.h"
#include "ui/fabricstable.h"
#include "ui/mainwindow.h"
#include "ui/persistentcanvas.h"
#include "ui/rugview.h"
#include "ui/variationsgrid.h"
#include "ui/workbench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSvgRenderer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path kData = TAVORIN_TEST_DATA;

using DesignFilesTest = WindowFixture;

TEST_F(DesignFilesTest, OpenedDesignsAreEditedInTheirOwnFilesAndUndoneBackAcross) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteDesign(dir / "other.txt", 30);
    const std::string first = ReadBytes(dir / "rugdata.txt");
    Open(dir / "rugdata.txt");

    dialogs.files = {Text(dir / "other.txt")};
    Action("OpenDesign")->trigger();
    EXPECT_EQ(window->DesignFile(), dir / "other.txt");
    EXPECT_EQ(Width(), 30);
    // The whole path, in the tooltip and for a screen reader whatever the bar's width.
    auto* path = window->findChild<QLabel*>("DesignPath");
    EXPECT_EQ(path->toolTip(), Text(fs::absolute(dir / "other.txt")));
    EXPECT_EQ(path->accessibleDescription(), path->toolTip());
    EXPECT_TRUE(path->text() == path->toolTip() || path->text().contains(QChar(0x2026)))
        << path->text().toStdString();
    // A narrow bar keeps the path's two ends and leaves out its middle.
    path->resize(120, path->height());
    EXPECT_TRUE(path->text().contains(QChar(0x2026))) << path->text().toStdString();
    EXPECT_TRUE(path->text().endsWith(QStringLiteral("txt"))) << path->text().toStdString();
    EXPECT_EQ(window->windowTitle(), "Tavorin (version of March 24, 2002)");
    EXPECT_EQ(Action("Undo")->text(), "Undo opening other.txt");

    EditWidthTo40();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, dir / "other.txt"), std::nullopt);
    EXPECT_EQ(saved.RugWidth, DesignValue::Number(40));
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt"), first);

    // Undone step by step: the width in other.txt, then the opening, back to rugdata.txt as it was.
    Action("Undo")->trigger();
    ASSERT_EQ(ReadDesignFile(saved, dir / "other.txt"), std::nullopt);
    EXPECT_EQ(saved.RugWidth, DesignValue::Number(30));
    Action("Undo")->trigger();
    EXPECT_EQ(window->DesignFile(), dir / "rugdata.txt");
    EXPECT_EQ(Width(), 20);
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt"), first);
    Action("Redo")->trigger();
    EXPECT_EQ(window->DesignFile(), dir / "other.txt");
    EXPECT_EQ(Width(), 30);

    // Both are remembered, the newest first, and the menu opens them.
    const auto recent = window->Session().Recent().Designs();
    ASSERT_GE(recent.size(), 2u);
    EXPECT_EQ(recent[0], dir / "other.txt");
    EXPECT_EQ(recent[1], dir / "rugdata.txt");
    auto* menu = window->findChild<QMenu*>("RecentDesigns");
    emit menu->aboutToShow();
    ASSERT_GE(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "&2 " + Text(dir / "rugdata.txt"));
    menu->actions()[1]->trigger();
    EXPECT_EQ(window->DesignFile(), dir / "rugdata.txt");
    EXPECT_EQ(Width(), 20);
}

TEST_F(DesignFilesTest, AFileThatCannotBeReadIsRefusedAndTheDesignStays) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteBytes(dir / "notes.txt", "not a design\n");
    Open(dir / "rugdata.txt");
    EXPECT_FALSE(window->Session().Open(dir / "notes.txt"));
    EXPECT_TRUE(Told("notice Design not opened: " + (dir / "notes.txt").string() + ": line 2"))
        << services.log.back();
    EXPECT_EQ(window->DesignFile(), dir / "rugdata.txt");
    EXPECT_EQ(Width(), 20);
    EXPECT_EQ(ReadBytes(dir / "notes.txt"), "not a design\n");
    EXPECT_FALSE(Action("Undo")->isEnabled());
}

TEST_F(DesignFilesTest, SaveAsGoesOnWithTheCopyAndItsFabrics) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteBytes(dir / "rugdata.fabrics", "9 #2B4C7E blue denim\n");
    const std::string first = ReadBytes(dir / "rugdata.txt");
    Open(dir / "rugdata.txt");
    dialogs.files = {Text(dir / "copy.txt")};
    Action("SaveDesignAs")->trigger();
    EXPECT_EQ(window->DesignFile(), dir / "copy.txt");
    EXPECT_EQ(ReadBytes(dir / "copy.txt"), first);
    Fabrics copied;
    ASSERT_EQ(ReadFabricFile(copied, dir / "copy.txt.fabrics"), std::nullopt);
    EXPECT_EQ(FabricName(copied, 9), "blue denim");

    EditWidthTo40();
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt"), first);
    EXPECT_NE(ReadBytes(dir / "copy.txt"), first);
}

TEST_F(DesignFilesTest, NewDesignIsTheStarterInTheFileChosenButNeverOverAFileItCannotRead) {
    WriteDesign(dir / "rugdata.txt", 30);
    WriteBytes(dir / "letter.txt", "Dear weaver,\n");
    Open(dir / "rugdata.txt");

    dialogs.files = {Text(dir / "letter.txt")};
    Action("NewDesign")->trigger();
    EXPECT_EQ(ReadBytes(dir / "letter.txt"), "Dear weaver,\n");
    EXPECT_TRUE(Told("notice Design not saved: " + (dir / "letter.txt").string() +
                     " is there already and is not a design"));
    EXPECT_EQ(window->DesignFile(), dir / "rugdata.txt");

    dialogs.files = {Text(dir / "new rug.txt")};
    Action("NewDesign")->trigger();
    EXPECT_EQ(dialogs.suggested, Text(dir / "new rug.txt"));
    EXPECT_EQ(window->DesignFile(), dir / "new rug.txt");
    EXPECT_EQ(Width(), 20); // the starter rug
    RugDesign saved;
    EXPECT_EQ(ReadDesignFile(saved, dir / "new rug.txt"), std::nullopt);
    Action("Undo")->trigger();
    EXPECT_EQ(window->DesignFile(), dir / "rugdata.txt");
    EXPECT_EQ(Width(), 30);
}

TEST_F(DesignFilesTest, ChangesOnDiskAreReadWhenTheWeaverWishesAndNeverOverwrittenUnasked) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");

    // Another program writes 30: the weaver reads it again, as a step that can be undone.
    WriteDesign(dir / "rugdata.txt", 30);
    services.confirmations = {true};
    window->Session().CheckDiskChange();
    EXPECT_TRUE(Told("confirm Design changed on disk: " + (dir / "rugdata.txt").string() +
                     " was changed by another program."));
    EXPECT_EQ(Width(), 30);
    EXPECT_EQ(Action("Undo")->text(), "Undo reading rugdata.txt again");

    // Another program writes 50 and the weaver edits before Tavorin has looked: the save asks,
    // and keeping the other program's change leaves the file as it is.
    WriteDesign(dir / "rugdata.txt", 50);
    const std::string theirs = ReadBytes(dir / "rugdata.txt");
    services.confirmations = {false};
    EditWidthTo40();
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt"), theirs);
    EXPECT_TRUE(Told("notice Design not saved: " + (dir / "rugdata.txt").string() +
                     ": not saved, so that the change another program made to it is kept"));
    EXPECT_EQ(Width(), 40);

    // Revert reads it; then nothing is asked at the next save.
    EXPECT_TRUE(window->Session().Revert());
    EXPECT_EQ(Width(), 50);
    EditWidthTo40();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, dir / "rugdata.txt"), std::nullopt);
    EXPECT_EQ(saved.RugWidth, DesignValue::Number(40));
    EXPECT_TRUE(services.confirmations.empty());

    // The file's own saves are not taken for another program's.
    services.log.clear();
    window->Session().CheckDiskChange();
    EXPECT_FALSE(Told("confirm"));
}

TEST_F(DesignFilesTest, RevertPutsAsideAChangeNotYetSavedForUndo) {
    WriteDesign(dir / "rugdata.txt", 20);
    const std::string first = ReadBytes(dir / "rugdata.txt");
    Open(dir / "rugdata.txt");
    for (QDoubleSpinBox* box : window->findChildren<QDoubleSpinBox*>())
        if (box->accessibleName() == "Edit rug width")
            box->setValue(26);
    ASSERT_TRUE(window->Session().HasPendingChange());
    EXPECT_TRUE(window->Session().Revert());
    EXPECT_EQ(Width(), 20);
    EXPECT_FALSE(window->Session().HasPendingChange());
    QTest::qWait(800); // past the time a change settles
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt"), first);
    Action("Undo")->trigger();
    EXPECT_EQ(Width(), 26);
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, dir / "rugdata.txt"), std::nullopt);
    EXPECT_EQ(saved.RugWidth, DesignValue::Number(26));
}

TEST_F(DesignFilesTest, AFileReplacedAtTheWeaversWordIsKeptBesideWhenItIsNoDesign) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    WriteBytes(dir / "rugdata.txt", "another program's notes\n");
    services.confirmations = {true};
    EditWidthTo40();
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt.unreadable"), "another program's notes\n");
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, dir / "rugdata.txt"), std::nullopt);
    EXPECT_EQ(saved.RugWidth, DesignValue::Number(40));
}

TEST_F(DesignFilesTest, NoOtherDesignOpensOverAChangeThatCouldNotBeSaved) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteDesign(dir / "other.txt", 30);
    Open(dir / "rugdata.txt");
    fs::remove(dir / "rugdata.txt");
    fs::create_directory(dir / "rugdata.txt"); // nothing can be saved there now
    EditWidthTo40();
    EXPECT_FALSE(window->Session().Open(dir / "other.txt"));
    EXPECT_TRUE(Told("notice Design not opened: The design in the window could not be saved, so "
                     "it stays open: " +
                     (dir / "rugdata.txt").string()));
    EXPECT_EQ(Width(), 40);
    // Save As keeps it elsewhere, and then the way is free.
    EXPECT_TRUE(window->Session().SaveAs(dir / "kept.txt"));
    EXPECT_TRUE(window->Session().Open(dir / "other.txt"));
    RugDesign kept;
    ASSERT_EQ(ReadDesignFile(kept, dir / "kept.txt"), std::nullopt);
    EXPECT_EQ(kept.RugWidth, DesignValue::Number(40));
}

TEST_F(DesignFilesTest, TheWatchNoticesAChangeOnItsOwn) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    services.confirmations = {true};
    WriteDesign(dir / "rugdata.txt", 33);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Width() == 33; }, 5000));
}

TEST_F(DesignFilesTest, FabricsNameAndColorTheDesignAndAreSavedBesideIt) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteBytes(dir / "rugdata.txt.fabrics", "9 #2B4C7E blue denim\n");
    const std::string design = ReadBytes(dir / "rugdata.txt");
    Open(dir / "rugdata.txt");
    // Segment 1, color 9, in the segment bar: the fabric's own color, not the palette's red.
    EXPECT_EQ(CanvasAt(1000, 3950), 0x2B4C7Eu);

    FabricsTable& table = window->FabricsPanel();
    EXPECT_EQ(table.Colors(), (std::vector<int>{9, 25}));
    auto* name = window->findChild<QLineEdit*>("FabricName9");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "blue denim");
    EXPECT_EQ(name->accessibleName(), "Fabric name of color 9");
    // Its swatch shows the color drawn.
    bool swatch = false;
    for (QLabel* label : table.findChildren<QLabel*>())
        swatch = swatch || (!label->pixmap().isNull() &&
                            label->pixmap().toImage().pixelColor(5, 5) == QColor(0x2B, 0x4C, 0x7E));
    EXPECT_TRUE(swatch);

    table.Rename(25, "old\tflannel");
    dialogs.colors = {QColor(10, 200, 30)};
    table.ChooseOwnColor(25);
    EXPECT_EQ(CanvasAt(3000, 3950), 0x0AC81Eu); // segment 2
    // The weaver's line stays as written; the new fabric's line follows it.
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt.fabrics"),
              "9 #2B4C7E blue denim\n25 #0AC81E old flannel\n");
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt"), design);

    // Back to the palette's color; the name stays.
    table.SetOwnColor(9, std::nullopt);
    EXPECT_EQ(CanvasAt(1000, 3950), 0xFF0000u);
    Fabrics saved;
    ASSERT_EQ(ReadFabricFile(saved, dir / "rugdata.txt.fabrics"), std::nullopt);
    EXPECT_EQ(saved.at(9), (Fabric{"blue denim", std::nullopt}));

    // Another program's change to the fabric file is not overwritten unasked.
    WriteBytes(dir / "rugdata.txt.fabrics", "9 - indigo\n");
    services.confirmations = {false};
    table.Rename(9, "mine");
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt.fabrics"), "9 - indigo\n");
    QTest::qWait(10); // the table's old rows go
    EXPECT_EQ(window->findChild<QLineEdit*>("FabricName9")->text(), "indigo");
    WriteBytes(dir / "rugdata.txt.fabrics", "9 - blue denim\n");
    services.confirmations = {true};
    table.Rename(9, "blue denim");
    table.SetOwnColor(25, MakeRgb(10, 200, 30));
    EXPECT_TRUE(services.confirmations.empty());

    // The cutting plan names them.
    QSettings settings(Text(dir / "settings.ini"), QSettings::IniFormat);
    CuttingPlanDialog plan(window->Design(), saved, settings, printers, services);
    EXPECT_EQ(plan.Plan().colors.at(0).fabric, "blue denim");
}

TEST_F(DesignFilesTest, WhatIsOnHandIsTypedBesideEachFabricAndSavedWithIt) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteBytes(FabricFileFor(dir / "rugdata.txt"), "9 - blue denim\n");
    Open(dir / "rugdata.txt");
    auto* onHand = window->findChild<QLineEdit*>("OnHand9");
    ASSERT_NE(onHand, nullptr);
    EXPECT_EQ(onHand->accessibleName(), "Fabric on hand of color 9");
    window->FabricsPanel().SetOnHand(9, "3 yd");
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")), "9 - [3 yd] blue denim\n");
    // A text that is no length is said, and changes nothing; the rows stay where they were
    // under the pointer.
    // Where the field stays, once the rows made anew for the change are laid out.
    const auto settledPlace = [&] {
        QPoint place(-1, -1);
        for (int still = 0; still < 3;) {
            QTest::qWait(30);
            onHand = window->findChild<QLineEdit*>("OnHand9");
            const QPoint now = onHand->mapTo(window.get(), QPoint(0, 0));
            still = now == place ? still + 1 : 0;
            place = now;
        }
        return place;
    };
    const QPoint place = settledPlace();
    window->FabricsPanel().SetOnHand(9, "3 yards");
    EXPECT_EQ(settledPlace(), place);
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")), "9 - [3 yd] blue denim\n");
    // Each refusal stays beside its own box, and a second does not hide the first.
    window->FabricsPanel().SetWeight(9, "heavy");
    const auto said = [&] {
        QStringList texts;
        for (QLabel* label : window->FabricsPanel().findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
        return texts.join('\n');
    };
    const auto refusalOf = [&](const char* box) {
        return window->findChild<QLineEdit*>(box)->accessibleDescription();
    };
    EXPECT_TRUE(said().contains("On hand of color 9: \"3 yards\" is no length"))
        << said().toStdString();
    EXPECT_TRUE(said().contains("Weight of color 9: \"heavy\" is no weight"))
        << said().toStdString();
    EXPECT_TRUE(refusalOf("OnHand9").startsWith("On hand of color 9: \"3 yards\""));
    EXPECT_TRUE(refusalOf("Weight9").startsWith("Weight of color 9: \"heavy\""));
    window->FabricsPanel().SetOnHand(9, "");
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")), "9 - blue denim\n");
    QTest::qWait(10); // the rows made anew for the change
    EXPECT_FALSE(said().contains("On hand of color 9")) << said().toStdString();
    EXPECT_EQ(refusalOf("OnHand9"), "");
    EXPECT_TRUE(refusalOf("Weight9").startsWith("Weight of color 9: \"heavy\""));
    // The rows made anew keep what was typed and refused.
    EXPECT_EQ(window->findChild<QLineEdit*>("Weight9")->text(), "heavy");
    // More than any bolt is refused as in the file; where the locale writes a decimal comma,
    // the box takes it as the other boxes show it.
    window->FabricsPanel().SetOnHand(9, "1e308 yd");
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")), "9 - blue denim\n");
    window->FabricsPanel().setLocale(QLocale(QLocale::German, QLocale::Germany));
    window->FabricsPanel().SetOnHand(9, "2,5 m");
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")), "9 - [2.5 m] blue denim\n");
    // The weight goes beside what is on hand; one that is no weight changes nothing.
    window->FabricsPanel().SetWeight(9, "340 g/m2");
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")), "9 - [2.5 m, 340 g/m2] blue denim\n");
    window->FabricsPanel().SetWeight(9, "340 g");
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")), "9 - [2.5 m, 340 g/m2] blue denim\n");

    // The width after a comma, typed in the box as the file keeps it, and shown when read.
    window->FabricsPanel().setLocale(QLocale::c());
    onHand = window->findChild<QLineEdit*>("OnHand9");
    onHand->setFocus();
    onHand->selectAll();
    QTest::keyClicks(onHand, "3 yd, 44 in");
    QTest::keyClick(onHand, Qt::Key_Return);
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")),
              "9 - [3 yd, 44 in, 340 g/m2] blue denim\n");
    Open(dir / "rugdata.txt");
    EXPECT_EQ(window->findChild<QLineEdit*>("OnHand9")->text(), "3 yd, 44 in");
}

TEST_F(DesignFilesTest, ARecoloredSegmentKeepsItsFabricAndUndoFindsItWhereItWas) {
    WriteDesign(dir / "rugdata.txt", 20);
    WriteBytes(FabricFileFor(dir / "rugdata.txt"), "9 - [3 yd] blue denim\n");
    Open(dir / "rugdata.txt");
    // Segment 1, color 9, recolored to 42 from its popup with the mouse.
    QToolButton* color = nullptr;
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->accessibleName() == "Choose color of segment 1")
            color = button;
    ASSERT_NE(color, nullptr);
    QTimer::singleShot(50, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::mouseClick(popup->findChild<QToolButton*>("ChartColor42"), Qt::LeftButton);
    });
    color->click();
    EXPECT_EQ(window->Design().ColorNumbers[1], DesignValue::Number(42));
    EXPECT_EQ(ReadBytes(FabricFileFor(dir / "rugdata.txt")),
              "9 - [3 yd] blue denim\n42 - [3 yd] blue denim\n");
    auto* name = window->findChild<QLineEdit*>("FabricName42");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "blue denim");
    bool said = false;
    for (QLabel* label : window->findChildren<QLabel*>())
        said = said || label->text() == "Segment 1's fabric, blue denim, goes with it to color 42.";
    EXPECT_TRUE(said);
    Action("Undo")->trigger();
    EXPECT_EQ(window->Design().ColorNumbers[1], DesignValue::Number(9));
    EXPECT_EQ(window->findChild<QLineEdit*>("FabricName9")->text(), "blue denim");
}

TEST_F(DesignFilesTest, ADamagedFabricFileIsToldWithItsLineAndLeftWhileTheDesignDraws) {
    WriteDesign(dir / "rugdata.txt", 20);
    const std::string damaged = "9 #2B4C7E blue denim\n9 - again\n";
    WriteBytes(dir / "rugdata.fabrics", damaged);
    Open(dir / "rugdata.txt");
    EXPECT_TRUE(Told("notice Fabrics not read: " + (dir / "rugdata.fabrics").string() +
                     ": line 2: color 9 is given twice (first on line 1)"));
    EXPECT_EQ(CanvasAt(1000, 3950), 0xFF0000u); // the palette's red
    EXPECT_TRUE(window->FabricsPanel().HasFault());
    window->FabricsPanel().Rename(9, "anything");
    EditWidthTo40();
    EXPECT_EQ(ReadBytes(dir / "rugdata.fabrics"), damaged);

    // Mended, and read again with Revert.
    WriteBytes(dir / "rugdata.fabrics", "9 #2B4C7E blue denim\n");
    services.confirmations = {true}; // in case the watch looks first
    window->Session().Revert();
    EXPECT_FALSE(window->FabricsPanel().HasFault());
    EXPECT_EQ(CanvasAt(1000, 3950), 0x2B4C7Eu);
}

TEST_F(DesignFilesTest, ExportedPicturesOfEveryKindReadBack) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    ExportPictureDialog dialog(window->Document().Editing(), dialogs, services,
                               Text(dir / "rugdata.png"));
    for (const char* name : {"design.png", "design.bmp", "rug.svg", "rug.pdf", "rug.png"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir / name;
        dialogs.files = {Text(file)};
        dialog.findChild<QPushButton*>("ChoosePictureFile")->click();
        dialog.SetView(std::string(name).rfind("rug", 0) == 0 ? RenderView::Rug
                                                              : RenderView::Design);
        dialog.SetResolution(150);
        ASSERT_EQ(dialog.Export(), std::nullopt);
        const std::string kind = file.extension().string();
        if (kind == ".svg") {
            EXPECT_TRUE(QSvgRenderer(Text(file)).isValid());
        } else if (kind == ".pdf") {
            EXPECT_EQ(ReadBytes(file).rfind("%PDF-", 0), 0u);
        } else {
            const QImage image(Text(file));
            ASSERT_FALSE(image.isNull());
            // 150 dots to the inch: the design view is wider than 4 inches.
            EXPECT_GT(image.width(), 600);
        }
    }
    // A rug alone at 150 dpi against the design view: each its own picture.
    EXPECT_NE(QImage(Text(dir / "rug.png")).size(), QImage(Text(dir / "design.png")).size());

    EXPECT_EQ(services.log.back(), "notice Picture saved: The picture was written to " +
                                       (dir / "rug.png").string() + ".");

    dialog.SetFile(Text(dir / "rug.gif"));
    EXPECT_EQ(dialog.Export(), "The file's name must end in .png, .svg, .pdf or .bmp.");
    EXPECT_FALSE(fs::exists(dir / "rug.gif"));

    // A picture there already is replaced only at the weaver's word.
    WriteBytes(dir / "rug.png", "mine");
    dialog.SetFile(Text(dir / "rug.png"));
    services.confirmations = {false, true};
    EXPECT_TRUE(dialog.Export());
    EXPECT_EQ(ReadBytes(dir / "rug.png"), "mine");
    EXPECT_EQ(dialog.Export(), std::nullopt);
    EXPECT_FALSE(QImage(Text(dir / "rug.png")).isNull());
}

TEST_F(DesignFilesTest, TheWovenRugIsExportedInItsFabricsPicturesFaceAndBackBesideIt) {
    WriteDesign(dir / "rugdata.txt", 20);
    // Stripes down the fabric an inch wide, green and white by turns.
    QImage stripes(40, 40, QImage::Format_RGB32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            stripes.setPixel(x, y, (x / 10) % 2 ? qRgb(255, 255, 255) : qRgb(0, 160, 0));
    ASSERT_TRUE(stripes.save(Text(dir / "stripes.png")));
    WriteBytes(dir / "rugdata.fabrics", "9 - {4 in stripes.png} striped twill\n");
    Open(dir / "rugdata.txt");
    Fabrics fabrics;
    ASSERT_EQ(ReadFabricFile(fabrics, dir / "rugdata.fabrics"), std::nullopt);
    const auto pictures =
        PicturesByDrawnColor(ReadFabricPictures(fabrics, dir / "rugdata.txt"), window->Design());
    ExportPictureDialog dialog(window->Document().Editing(), dialogs, services,
                               Text(dir / "face.png"));
    dialog.SetLoom(LoomSettings{}, true, pictures);
    dialog.SetResolution(24);
    ASSERT_EQ(dialog.Export(), std::nullopt);
    auto* of = dialog.findChild<QComboBox*>("PictureOf");
    of->setCurrentIndex(of->findText("The rug woven, face and back (PNG or BMP)"));
    dialog.SetFile(Text(dir / "sides.png"));
    ASSERT_EQ(dialog.Export(), std::nullopt);
    const QImage face(Text(dir / "face.png"));
    const QImage sides(Text(dir / "sides.png"));
    ASSERT_FALSE(face.isNull() || sides.isNull());
    EXPECT_EQ(sides.size(), QSize(2 * face.width(), face.height()));
    // Color 9 is woven of its stripes on both sides, not of their pale green average.
    for (const int side : {0, 1}) {
        int green = 0, white = 0;
        const int row = sides.height() / 2;
        for (int x = side * face.width(); x < (side + 1) * face.width(); ++x) {
            const QRgb pixel = sides.pixel(x, row);
            green += qGreen(pixel) > 2 * qRed(pixel) && qGreen(pixel) > 2 * qBlue(pixel);
            white += qRed(pixel) > 150 && qBlue(pixel) > 150 && qGreen(pixel) < qRed(pixel) + 40;
        }
        EXPECT_GT(green, face.width() / 20) << side;
        EXPECT_GT(white, face.width() / 20) << side;
    }
}

// How many pixels of `image` are `color`.
int PixelsOf(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return count;
}

TEST_F(DesignFilesTest, APicturesAverageColorIsInEveryViewFromTheStart) {
    WriteDesign(dir / "rugdata.txt", 20); // colors 9 and 25
    QImage solid(16, 16, QImage::Format_RGB32);
    solid.fill(qRgb(0, 160, 0));
    ASSERT_TRUE(solid.save(Text(dir / "solid.png")));
    WriteBytes(dir / "rugdata.txt.fabrics", "9 - {4 in solid.png} green twill\n");
    Open(dir / "rugdata.txt");
    const QRgb green = qRgb(0, 160, 0);
    // Read on a worker, then drawn everywhere.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->Design().PaletteGreen[9] == DesignValue::Number(160); }, 10000));
    RugView& view = window->WorkbenchPanel().View();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !view.IsDrawing() && PixelsOf(view.Picture(), green) > 100; }, 10000));
    const QImage canvas =
        window->findChild<PersistentCanvas*>(QStringLiteral("Form1Canvas"))->Present();
    EXPECT_GT(PixelsOf(canvas, green), 100);
    VariationsGrid& grid = window->WorkbenchPanel().Grid();
    grid.show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (grid.IsDrawing())
                return false;
            int shown = 0;
            for (QToolButton* cell : grid.findChildren<QToolButton*>())
                shown += PixelsOf(cell->icon().pixmap(cell->iconSize()).toImage(), green) > 10;
            return shown >= 10;
        },
        10000));
}

TEST_F(DesignFilesTest, AtTheLoomFollowsAPickMovedByAnotherProgram) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    Action("AtTheLoom")->trigger();
    auto* loom = window->findChild<AtLoomView*>(QStringLiteral("AtTheLoom"));
    ASSERT_NE(loom, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loom->Ready(); }, 10000));
    // Another window at the same loom, or the weaver's phone through a shared folder.
    ASSERT_EQ(ReplaceFileAtomically(ProgressFileFor(dir / "rugdata.txt"), "pick 7\nmy note\n"),
              std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loom->Pick() == 7; }, 10000));
    QTest::keyClick(loom, Qt::Key_Space);
    EXPECT_EQ(ReadBytes(ProgressFileFor(dir / "rugdata.txt")), "pick 8\nmy note\n");
}

TEST_F(DesignFilesTest, AtTheLoomShowsADensePickWithoutItsLinesRunningOverEachOther) {
    // 500 stretches a pick, and a seam between each: the list scrolls, and the bar shows colors.
    fs::copy_file(fs::path(TAVORIN_TEST_DATA) / ".." / ".." / "bench" / "designs" / "extreme.txt",
                  dir / "rugdata.txt");
    Open(dir / "rugdata.txt");
    Action("AtTheLoom")->trigger();
    auto* loom = window->findChild<AtLoomView*>(QStringLiteral("AtTheLoom"));
    ASSERT_NE(loom, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loom->Ready(); }, 30000));
    QLabel* where = nullptr;
    QLabel* checkpoint = nullptr;
    for (QLabel* label : loom->findChildren<QLabel*>()) {
        if (label->accessibleName() == "Where the colors are")
            where = label;
        if (label->accessibleName() == "Checkpoint")
            checkpoint = label;
    }
    ASSERT_TRUE(where && checkpoint);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return where->height() >= where->heightForWidth(where->width()); }, 5000));
    QWidget* strip = nullptr;
    for (QWidget* widget : loom->findChildren<QWidget*>())
        if (widget->accessibleName() == "The pick across the rug")
            strip = widget;
    ASSERT_NE(strip, nullptr);
    const QImage bar = strip->grab().toImage();
    int black = 0;
    for (int x = 0; x < bar.width(); ++x)
        black += (bar.pixel(x, bar.height() / 2) & 0xFFFFFF) == 0;
    EXPECT_LT(black, bar.width() / 4) << "the joins' lines hide the colors";
    // The checkpoint stands below what the scrolling list shows of the pick.
    const QWidget* view = where->parentWidget()->parentWidget();
    EXPECT_LE(view->mapTo(loom, QPoint(0, view->height())).y(),
              checkpoint->mapTo(loom, QPoint()).y());
}

TEST_F(DesignFilesTest, AtTheLoomIsAWindowBesideTheMainOneWhichStaysInUse) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    Action("AtTheLoom")->trigger();
    auto* loom = window->findChild<AtLoomView*>("AtTheLoom");
    ASSERT_NE(loom, nullptr);
    EXPECT_TRUE(loom->isVisible());
    EXPECT_FALSE(loom->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loom->Ready(); }, 10000));
    // The main window's commands go on: another design opened, the loom's view still there.
    WriteDesign(dir / "other.txt", 30);
    dialogs.files = {Text(dir / "other.txt")};
    Action("OpenDesign")->trigger();
    EXPECT_EQ(Width(), 30);
    EXPECT_TRUE(loom->isVisible());
    // Asked for again, it shows the design as it is now: one view, not two.
    Action("AtTheLoom")->trigger();
    const auto shown = [&] {
        int visible = 0;
        for (const AtLoomView* view : window->findChildren<AtLoomView*>())
            visible += view->isVisible();
        return visible;
    };
    EXPECT_EQ(shown(), 1);
    for (AtLoomView* view : window->findChildren<AtLoomView*>())
        view->close(); // and gone once closed
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window->findChild<AtLoomView*>("AtTheLoom"); }, 5000));
}

TEST_F(DesignFilesTest, TheCuttingPlanFitsASmallScreenAndRemembersTheFabric) {
    WriteDesign(dir / "rugdata.txt", 20);
    Open(dir / "rugdata.txt");
    QSettings settings(Text(dir / "settings.ini"), QSettings::IniFormat);
    {
        CuttingPlanDialog plan(window->Design(), {}, settings, printers, services, window.get());
        plan.show();
        const QSize room = window->screen()->availableSize();
        EXPECT_LE(plan.width(), room.width());
        EXPECT_LE(plan.height(), room.height());
        auto* buttons = plan.findChild<QDialogButtonBox*>();
        EXPECT_TRUE(plan.rect().contains(buttons->geometry()));
        EXPECT_EQ(plan.findChild<QTableView*>("Strips")->model()->rowCount(),
                  plan.Plan().stripCount);

        plan.SetUnits(PlanUnits::Centimeters);
        plan.SetFabric(150, 1);
        EXPECT_NEAR(plan.Plan().options.fabricWidth, 150 / 2.54, 1e-9);
        EXPECT_NEAR(plan.Plan().options.seam, 1 / 2.54, 1e-9);
    }
    CuttingPlanDialog again(window->Design(), {}, settings, printers, services);
    EXPECT_NEAR(again.Plan().options.fabricWidth, 150 / 2.54, 1e-9);
    EXPECT_EQ(again.Units(), PlanUnits::Centimeters);
}

} // namespace
