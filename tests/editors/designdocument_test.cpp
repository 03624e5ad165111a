#include "editors/designdocument.h"
#include "editors/valueeditors.h"
#include "model/designfile.h"
#include "model/loomprogress.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path kData = TAVORIN_TEST_DATA;

// A design document started on the example design (shwoosh 5), its file in a fresh folder.
class DesignDocumentTest : public testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kData / "shwoosh.txt", f.File());
        ASSERT_TRUE(f.document.Start());
    }

    DesignDocument& Doc() { return f.document; }

    // The design the file holds now.
    RugDesign OnDisk(const fs::path& file) const {
        RugDesign read;
        EXPECT_EQ(ReadDesignFile(read, file), std::nullopt);
        return read;
    }
    RugDesign OnDisk() const { return OnDisk(f.File()); }

    bool Asked(const std::string& title) const {
        for (const std::string& event : f.services.log)
            if (event.rfind("confirm " + title + ":", 0) == 0)
                return true;
        return false;
    }

    EditorFixture f;
};

TEST_F(DesignDocumentTest, EveryWayInIsOneStepAndUndoTakesThemBackInTurn) {
    // A red button's edit, saved at once.
    f.services.Answer({"40"});
    ASSERT_TRUE(Doc().Edit([&] { EditValue(f.Context(), ValueField::RugWidth); }));
    EXPECT_EQ(OnDisk().RugWidth, DesignValue::Number(40));
    // The workbench's nudges of one control until they settle: one step, written when settled.
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 5.5), std::nullopt);
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6), std::nullopt);
    EXPECT_EQ(OnDisk().Shwoosh, DesignValue::Number(5));
    EXPECT_TRUE(Doc().HasPendingChange());
    EXPECT_FALSE(Doc().Saved());
    ASSERT_TRUE(Doc().Settle());
    EXPECT_EQ(OnDisk().Shwoosh, DesignValue::Number(6));
    EXPECT_TRUE(Doc().Saved());
    // Another nudge of the same control once it settled is a step of its own; so is one of
    // another control while the first has not settled.
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6.5), std::nullopt);
    ASSERT_EQ(Doc().ChangeSegments({{40, 9}, {60, 25}}), std::nullopt);
    // A variation is written at once.
    ASSERT_EQ(Doc().AdoptVariation(7, 0.9), std::nullopt);
    EXPECT_EQ(OnDisk().RepeatRatio, DesignValue::Number(0.9));
    EXPECT_FALSE(Doc().HasPendingChange());

    const std::string steps[] = {"repeat ratio 1 to 0.9, shwoosh 6.5 to 7", "segments",
                                 "shwoosh 6 to 6.5", "shwoosh 5 to 6", "rug width 20 to 40"};
    for (const std::string& step : steps) {
        ASSERT_EQ(Doc().History().UndoText(), step);
        Doc().Undo();
        // Each step undone is in the file at once.
        EXPECT_EQ(DesignValues::Of(OnDisk()), DesignValues::Of(Doc().Design())) << step;
    }
    EXPECT_FALSE(Doc().History().CanUndo());
    EXPECT_EQ(Doc().Design().RugWidth, DesignValue::Number(20));
    EXPECT_EQ(Doc().Design().Shwoosh, DesignValue::Number(5));
    Doc().Redo();
    EXPECT_EQ(OnDisk().RugWidth, DesignValue::Number(40));
    EXPECT_EQ(Doc().History().RedoText(), "shwoosh 5 to 6");
}

TEST_F(DesignDocumentTest, ARefusedChangeIsNoStepAndWaitsForNothing) {
    const std::string before = f.FileBytes();
    EXPECT_EQ(Doc().ChangeValue(ValueField::PicksPerInch, 0),
              "Must be more than 0  Re-enter value");
    EXPECT_EQ(Doc().AdoptVariation(-100, 1), "Repeats shrink to nothing  Re-enter value");
    EXPECT_EQ(Doc().ChangeSegments({{60, 9}, {50, 25}}), Doc().Design().MsgBadSizes.PrintedForm());
    EXPECT_FALSE(Doc().History().CanUndo());
    EXPECT_FALSE(Doc().HasPendingChange());
    EXPECT_TRUE(Doc().Saved());
    EXPECT_EQ(f.FileBytes(), before);
}

TEST_F(DesignDocumentTest, NudgesBackToWhereTheyStartedLeaveNoStep) {
    ASSERT_EQ(Doc().ChangeValue(ValueField::RugLength, 37), std::nullopt);
    ASSERT_EQ(Doc().ChangeValue(ValueField::RugLength, 36), std::nullopt);
    EXPECT_FALSE(Doc().History().CanUndo());
    EXPECT_TRUE(Doc().Saved());
}

TEST_F(DesignDocumentTest, AChangeOnDiskIsReadAtTheWeaversWordAndNeverOverwrittenUnasked) {
    RugDesign other = OnDisk();
    other.RugWidth = DesignValue::Number(33);
    ASSERT_EQ(WriteDesignFile(other, f.File()), std::nullopt);
    ASSERT_TRUE(Doc().ChangedOnDisk());

    // Read again: a step of its own, which Undo takes back, writing the window's design.
    f.services.confirmations = {true};
    ASSERT_TRUE(Doc().CheckDiskChange());
    EXPECT_EQ(Doc().Design().RugWidth, DesignValue::Number(33));
    EXPECT_EQ(Doc().History().UndoText(), "reading rugdata.txt again");
    Doc().Undo();
    EXPECT_EQ(OnDisk().RugWidth, DesignValue::Number(20));

    // Kept: the window's design stays, unsaved, and its next save replaces the file unasked.
    other.RugWidth = DesignValue::Number(44);
    ASSERT_EQ(WriteDesignFile(other, f.File()), std::nullopt);
    f.services.confirmations = {false};
    EXPECT_FALSE(Doc().CheckDiskChange());
    EXPECT_FALSE(Doc().ChangedOnDisk());
    EXPECT_FALSE(Doc().Saved());
    EXPECT_EQ(OnDisk().RugWidth, DesignValue::Number(44));
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6), std::nullopt);
    ASSERT_TRUE(Doc().Settle());
    EXPECT_EQ(OnDisk().RugWidth, DesignValue::Number(20));
    EXPECT_TRUE(f.services.confirmations.empty());

    // A save over a change it has not seen asks; kept, the file stays and the change waits.
    other.RugWidth = DesignValue::Number(55);
    ASSERT_EQ(WriteDesignFile(other, f.File()), std::nullopt);
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 7), std::nullopt);
    f.services.confirmations = {false};
    EXPECT_FALSE(Doc().Settle());
    EXPECT_EQ(OnDisk().RugWidth, DesignValue::Number(55));
    EXPECT_TRUE(Doc().HasPendingChange());
    ASSERT_TRUE(Doc().SaveFault());
    EXPECT_NE(Doc().SaveFault()->find("change another program made"), std::string::npos);
}

TEST_F(DesignDocumentTest, GoingBackToADesignOpenedBeforeLeavesItsFileAsItIs) {
    // A file written by hand, with line ends a save would not write: any save would show.
    TempDir elsewhere;
    std::string text = ReadBytes(kData / "example.txt");
    std::erase(text, '\r');
    WriteBytes(elsewhere / "other.txt", text);
    const fs::path home = f.File();
    const std::string first = ReadBytes(home);

    ASSERT_TRUE(Doc().Open(elsewhere / "other.txt"));
    EXPECT_EQ(Doc().File(), elsewhere / "other.txt");
    EXPECT_EQ(Doc().History().UndoText(), "opening other.txt");
    Doc().Undo();
    EXPECT_EQ(Doc().File(), home);
    EXPECT_EQ(Doc().Design().Shwoosh, DesignValue::Number(5));
    Doc().Redo();
    EXPECT_EQ(ReadBytes(elsewhere / "other.txt"), text);
    EXPECT_EQ(ReadBytes(home), first);
}

TEST_F(DesignDocumentTest, NoOtherDesignOpensOverAChangeThatCouldNotBeSaved) {
    TempDir elsewhere;
    fs::copy_file(kData / "example.txt", elsewhere / "other.txt");
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6), std::nullopt);
    fs::remove_all(f.Folder());

    EXPECT_FALSE(Doc().Open(elsewhere / "other.txt"));
    EXPECT_EQ(Doc().File(), f.File());
    EXPECT_EQ(Doc().Design().Shwoosh, DesignValue::Number(6));
    EXPECT_TRUE(Doc().HasPendingChange());
    EXPECT_EQ(f.services.log.back().rfind("notice Design not opened: The design in the window "
                                          "could not be saved",
                                          0),
              0u);
    // Save As keeps it elsewhere, and goes on there.
    ASSERT_TRUE(Doc().SaveAs(elsewhere / "kept.txt"));
    EXPECT_EQ(OnDisk(elsewhere / "kept.txt").Shwoosh, DesignValue::Number(6));
    EXPECT_FALSE(Doc().HasPendingChange());
    EXPECT_TRUE(Doc().Saved());
}

TEST_F(DesignDocumentTest, ADesignFileNamedWithoutAnEndingGetsTxt) {
    TempDir elsewhere;
    ASSERT_TRUE(Doc().SaveAs(elsewhere / "copy1"));
    EXPECT_EQ(Doc().File(), elsewhere / "copy1.txt");
    EXPECT_FALSE(fs::exists(elsewhere / "copy1"));
    ASSERT_TRUE(Doc().New(elsewhere / "fresh"));
    EXPECT_EQ(Doc().File(), elsewhere / "fresh.txt");
    // A name with an ending of its own keeps it.
    ASSERT_TRUE(Doc().SaveAs(elsewhere / "rug.design"));
    EXPECT_EQ(Doc().File(), elsewhere / "rug.design");
}

TEST_F(DesignDocumentTest, ClosingNamesWhatCouldNotBeSavedAndClosesOnlyAtTheWeaversWord) {
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6), std::nullopt);
    fs::remove_all(f.Folder());
    f.services.confirmations = {false, true};
    EXPECT_FALSE(Doc().ReadyToClose());
    ASSERT_TRUE(Asked("Close without saving?"));
    EXPECT_NE(f.services.log.back().find("The design: "), std::string::npos);
    EXPECT_TRUE(Doc().ReadyToClose());

    // Once the folder is back, closing saves the change and asks nothing.
    fs::create_directory(f.Folder());
    EXPECT_TRUE(Doc().ReadyToClose());
    EXPECT_EQ(OnDisk().Shwoosh, DesignValue::Number(6));
}

TEST_F(DesignDocumentTest, RevertPutsAsideAnUnsavedChangeThatCloseAsksAboutUntilUndone) {
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6), std::nullopt);
    ASSERT_TRUE(Doc().Revert());
    EXPECT_EQ(Doc().Design().Shwoosh, DesignValue::Number(5));
    EXPECT_EQ(OnDisk().Shwoosh, DesignValue::Number(5));

    f.services.confirmations = {false};
    EXPECT_FALSE(Doc().ReadyToClose());
    EXPECT_NE(f.services.log.back().find("only Design > Undo brings it back"), std::string::npos);

    Doc().Undo();
    EXPECT_EQ(OnDisk().Shwoosh, DesignValue::Number(6));
    EXPECT_TRUE(Doc().ReadyToClose());
}

TEST_F(DesignDocumentTest, BackToTheDesignAsOpenedIsOneStepPerFileAndWritten) {
    EXPECT_FALSE(Doc().BackToOpened()); // as opened already
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6), std::nullopt);
    ASSERT_EQ(Doc().ChangeValue(ValueField::RugLength, 48), std::nullopt);
    Doc().Settle();
    // A re-read file keeps the design it was opened with.
    ASSERT_TRUE(Doc().Revert());
    ASSERT_TRUE(Doc().BackToOpened());
    EXPECT_EQ(Doc().Design().Shwoosh, DesignValue::Number(5));
    EXPECT_EQ(OnDisk().RugLength, DesignValue::Number(36));
    Doc().Undo();
    EXPECT_EQ(OnDisk().RugLength, DesignValue::Number(48));

    // Another file is opened with its own design; going back there goes back to it.
    TempDir elsewhere;
    fs::copy_file(kData / "example.txt", elsewhere / "other.txt");
    ASSERT_TRUE(Doc().Open(elsewhere / "other.txt"));
    const DesignValues other = DesignValues::Of(Doc().Design());
    ASSERT_EQ(Doc().ChangeValue(ValueField::RugWidth, 30), std::nullopt);
    ASSERT_TRUE(Doc().BackToOpened());
    EXPECT_EQ(DesignValues::Of(Doc().Design()), other);
    EXPECT_EQ(Doc().File(), elsewhere / "other.txt");
}

TEST_F(DesignDocumentTest, AFabricChangeIsAStepUndoneAndRedoneInItsFile) {
    const auto onDisk = [this](int color) {
        Fabrics fabrics;
        EXPECT_EQ(ReadFabricFile(fabrics, FabricFileFor(f.File())), std::nullopt);
        return fabrics[color];
    };
    ASSERT_EQ(Doc().ChangeValue(ValueField::Shwoosh, 6), std::nullopt);
    Doc().ChangeFabric(9, Fabric{"red flannel", Rgb{0xC80A0A}});
    EXPECT_EQ(Doc().History().UndoText(), "fabric of color 9");
    Doc().ChangeFabric(9, Fabric{"red flannel", std::nullopt});
    EXPECT_EQ(onDisk(9).ownColor, std::nullopt);

    Doc().Undo();
    EXPECT_EQ(Doc().FabricsOf().at(9).ownColor, (Rgb{0xC80A0A}));
    EXPECT_EQ(onDisk(9).ownColor, (Rgb{0xC80A0A}));
    Doc().Undo();
    EXPECT_EQ(onDisk(9).name, "");
    EXPECT_EQ(Doc().Design().Shwoosh, DesignValue::Number(6)); // the design stays
    Doc().Undo();
    EXPECT_EQ(OnDisk().Shwoosh, DesignValue::Number(5));
    Doc().Redo();
    Doc().Redo();
    EXPECT_EQ(onDisk(9).name, "red flannel");
    EXPECT_EQ(OnDisk().Shwoosh, DesignValue::Number(6));
}

TEST_F(DesignDocumentTest, TheLoomIsKeptBesideTheDesignAndAFileThatCannotBeReadIsKept) {
    EXPECT_EQ(Doc().Loom(), LoomSettings{});
    const LoomSettings indigo{MakeRgb(0x2B, 0x4C, 0x7E), 10};
    ASSERT_EQ(Doc().ChangeLoom(indigo), std::nullopt);
    LoomSettings read;
    ASSERT_EQ(ReadLoomFile(read, LoomFileFor(f.File())), std::nullopt);
    EXPECT_EQ(read, indigo);
    // It goes with a copy.
    TempDir elsewhere;
    ASSERT_TRUE(Doc().SaveAs(elsewhere / "copy.txt"));
    EXPECT_EQ(Doc().Loom(), indigo);
    ASSERT_EQ(ReadLoomFile(read, LoomFileFor(elsewhere / "copy.txt")), std::nullopt);
    EXPECT_EQ(read, indigo);

    // A loom file spoilt elsewhere is said, drawn with the default loom, and never replaced.
    WriteBytes(LoomFileFor(f.File()), "sett lots\n");
    ASSERT_TRUE(Doc().Open(f.File()));
    EXPECT_EQ(Doc().Loom(), LoomSettings{});
    ASSERT_TRUE(Doc().LoomFault());
    EXPECT_NE(f.services.log.back().find("notice Loom not read"), std::string::npos);
    EXPECT_TRUE(Doc().ChangeLoom(indigo));
    EXPECT_EQ(ReadBytes(LoomFileFor(f.File())), "sett lots\n");
}

TEST_F(DesignDocumentTest, ALoomChangeIsAStepUndoneAsAFabricsIsAndNeverOverAnotherPrograms) {
    const LoomSettings indigo{MakeRgb(0x2B, 0x4C, 0x7E), 10};
    const auto onDisk = [&] {
        LoomSettings read;
        EXPECT_EQ(ReadLoomFile(read, LoomFileFor(f.File())), std::nullopt);
        return read;
    };
    ASSERT_EQ(Doc().ChangeLoom(indigo), std::nullopt);
    EXPECT_EQ(Doc().History().UndoText(), "loom");
    Doc().Undo();
    EXPECT_EQ(Doc().Loom(), LoomSettings{});
    EXPECT_EQ(onDisk(), LoomSettings{});
    Doc().Redo();
    EXPECT_EQ(Doc().Loom(), indigo);
    EXPECT_EQ(onDisk(), indigo);

    // Another program sets the sett; the weaver keeps it: the undo leaves the file as it wrote.
    const std::string theirs = "sett 6\n";
    WriteBytes(LoomFileFor(f.File()), theirs);
    f.services.confirmations = {false};
    Doc().Undo();
    EXPECT_TRUE(Asked("Loom changed on disk"));
    EXPECT_EQ(ReadBytes(LoomFileFor(f.File())), theirs);
    EXPECT_EQ(Doc().Loom().endsPerInch, 6);
}

TEST_F(DesignDocumentTest, UndoOverAnotherProgramsFabricChangeNeverWritesWhatWasNotThere) {
    const fs::path fabricFile = FabricFileFor(f.File());
    const Fabric stash{"denim", std::nullopt, FabricAmount{3, "yd"}, FabricAmount{45, "in"}};
    Doc().ChangeFabric(9, stash);
    // Another program writes the fabric file; the weaver keeps what it wrote.
    const std::string theirs = "9 - [2 yd, 45 in] denim\n25 - flannel\n";
    WriteBytes(fabricFile, theirs);
    f.services.confirmations = {false};
    Doc().Undo();
    EXPECT_TRUE(Asked("Fabrics changed on disk"));
    // The step found color 9 changed by the other program: the file stays as it wrote it.
    EXPECT_EQ(ReadBytes(fabricFile), theirs);
    EXPECT_EQ(Doc().FabricsOf().at(9).onHand, (FabricAmount{2, "yd"}));
    EXPECT_EQ(Doc().FabricsOf().at(25).name, "flannel");
    // Redo asks nothing more, and still writes nothing over it.
    Doc().Redo();
    EXPECT_EQ(ReadBytes(fabricFile), theirs);

    // A step over a color the other program left alone is taken, and their change kept.
    Doc().ChangeFabric(30, Fabric{"linen", std::nullopt});
    WriteBytes(fabricFile, ReadBytes(fabricFile) + "40 - wool\n");
    f.services.confirmations = {false};
    Doc().Undo();
    EXPECT_EQ(FabricName(Doc().FabricsOf(), 30), "");
    EXPECT_EQ(FabricName(Doc().FabricsOf(), 40), "wool");
    Fabrics onDisk;
    ASSERT_EQ(ReadFabricFile(onDisk, fabricFile), std::nullopt);
    EXPECT_EQ(FabricName(onDisk, 30), "");
    EXPECT_EQ(FabricName(onDisk, 40), "wool");
    EXPECT_EQ(onDisk.at(9).onHand, (FabricAmount{2, "yd"}));
}

TEST_F(DesignDocumentTest, SaveAsTakesTheLoomAndProgressAlongAndAsksBeforeReplacingAnothers) {
    TempDir elsewhere;
    const fs::path mine = f.File();
    const fs::path other = elsewhere / "other.txt";
    fs::copy_file(kData / "shwoosh.txt", other);
    WriteBytes(LoomFileFor(other), "sett 6\n");
    WriteBytes(ProgressFileFor(other), "pick 120\n");
    WriteBytes(ProgressFileFor(mine), "pick 7\n");

    // The weaver keeps the other design's files: asked for each, and they stay.
    f.services.confirmations = {false, false};
    ASSERT_TRUE(Doc().SaveAs(other));
    EXPECT_TRUE(Asked("Loom there already"));
    EXPECT_TRUE(Asked("Progress at the loom there already"));
    EXPECT_EQ(ReadBytes(LoomFileFor(other)), "sett 6\n");
    EXPECT_EQ(ReadBytes(ProgressFileFor(other)), "pick 120\n");

    // Replaced at the weaver's word: the copy weaves on this design's loom, from its pick; a
    // design without a loom file of its own takes none along.
    ASSERT_TRUE(Doc().Open(mine));
    f.services.confirmations = {true, true};
    ASSERT_TRUE(Doc().SaveAs(other));
    EXPECT_FALSE(fs::exists(LoomFileFor(other)));
    EXPECT_EQ(ReadBytes(ProgressFileFor(other)), "pick 7\n");
    EXPECT_EQ(Doc().Loom(), LoomSettings{});

    // A file there that cannot be read is never replaced, and the weaver told.
    WriteBytes(ProgressFileFor(elsewhere / "third.txt"), "my note\n");
    ASSERT_TRUE(Doc().SaveAs(elsewhere / "third.txt"));
    EXPECT_EQ(ReadBytes(ProgressFileFor(elsewhere / "third.txt")), "my note\n");
    EXPECT_NE(f.services.log.back().find("notice Progress at the loom not saved"),
              std::string::npos)
        << f.services.log.back();
}

TEST(DesignDocumentStart, ClearsWhatKilledSavesOfEveryFileBesideTheDesignLeft) {
    TempDir dir;
    fs::copy_file(kData / "shwoosh.txt", dir / "rugdata.txt");
    // No process has this number: the saves that made these were killed.
    std::vector<fs::path> stale;
    for (const char* beside : {"", ".fabrics", ".loom", ".progress"})
        stale.push_back(dir / (".rugdata.txt" + std::string(beside) + ".saving-999999999-0"));
    for (const fs::path& file : stale)
        WriteBytes(file, "half");
    ScriptedServices services;
    DesignDocument document(dir / "rugdata.txt", services);
    ASSERT_TRUE(document.Start());
    for (const fs::path& file : stale)
        EXPECT_FALSE(fs::exists(file)) << file;
}

TEST_F(DesignDocumentTest, TheRugIsPreparedOnceForEachChange) {
    const auto first = Doc().Prepared();
    EXPECT_EQ(Doc().Prepared(), first);
    ASSERT_EQ(Doc().ChangeValue(ValueField::RugLength, 48), std::nullopt);
    const auto second = Doc().Prepared();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->numbers.RugLength, 48);
}

} // namespace
