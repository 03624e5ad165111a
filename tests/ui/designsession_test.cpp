// The session below the window: a nudge saved once it settles, another program's change read at
// the weaver's word, the designs opened last, and each step telling what it changed.
#include "model/designfile.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "support/windowfixture.h"
#include "ui/designsession.h"

#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Session {
    TempDir dir;
    ScriptedServices services;
    QSettings settings{Text(dir / "settings.ini"), QSettings::IniFormat};
    std::unique_ptr<DesignSession> session;
    std::vector<unsigned> told;

    Session() {
        WriteDesign(dir / "rugdata.txt", 20);
        session = std::make_unique<DesignSession>(dir / "rugdata.txt", services, settings);
        QObject::connect(session.get(), &DesignSession::changed,
                         [this](unsigned what) { told.push_back(what); });
        session->Start([this] { session->Document().Start(); });
    }

    double OnDisk() {
        RugDesign saved;
        EXPECT_EQ(ReadDesignFile(saved, dir / "rugdata.txt"), std::nullopt);
        return *saved.RugWidth.ToNumber();
    }
};

TEST(DesignSession, ANudgeIsSavedOnceItSettlesAndEachStepSaysWhatItChanged) {
    Session s;
    DesignSession& session = *s.session;
    ASSERT_EQ(session.Document().ChangeValue(ValueField::RugWidth, 30), std::nullopt);
    session.Nudged();
    ASSERT_EQ(s.told.size(), 1u);
    EXPECT_EQ(s.told.back(), kDesignChanged | kNudged | kHistoryChanged);
    EXPECT_TRUE(session.HasPendingChange());
    EXPECT_EQ(s.OnDisk(), 20) << "written at every step of a nudge";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session.HasPendingChange(); }, 5000));
    EXPECT_EQ(s.OnDisk(), 30);
    EXPECT_EQ(s.told.back(), kSaveStateChanged);

    // Undo is a step of the design, not of its file.
    session.Undo();
    EXPECT_EQ(s.told.back(), kDesignChanged | kFabricsChanged | kHistoryChanged);
    EXPECT_EQ(*session.Document().Design().RugWidth.ToNumber(), 20);

    // Another design opened: another file, read and remembered first among the recent ones.
    WriteDesign(s.dir / "other.txt", 50);
    ASSERT_TRUE(session.Open(s.dir / "other.txt"));
    EXPECT_EQ(s.told.back(),
              kDesignChanged | kFabricsChanged | kHistoryChanged | kFileChanged | kFileRead);
    const auto recent = session.Recent().Designs();
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0], fs::absolute(s.dir / "other.txt"));
    EXPECT_EQ(recent[1], fs::absolute(s.dir / "rugdata.txt"));
    // One that cannot be read changes nothing but the history's offer.
    EXPECT_FALSE(session.Open(s.dir / "missing.txt"));
    EXPECT_EQ(s.told.back(), kHistoryChanged);
    EXPECT_EQ(session.Document().File(), s.dir / "other.txt");
}

TEST(DesignSession, AnotherProgramsChangeIsReadOnlyAtTheWeaversWord) {
    Session s;
    DesignSession& session = *s.session;
    WriteDesign(s.dir / "rugdata.txt", 40);
    s.services.confirmations = {false};
    session.CheckDiskChange();
    EXPECT_EQ(*session.Document().Design().RugWidth.ToNumber(), 20);
    EXPECT_EQ(s.told.back(), kHistoryChanged);
    EXPECT_EQ(s.OnDisk(), 40) << "the other program's design is not overwritten";

    WriteDesign(s.dir / "rugdata.txt", 45);
    s.services.confirmations = {true};
    session.CheckDiskChange();
    EXPECT_EQ(*session.Document().Design().RugWidth.ToNumber(), 45);
    EXPECT_EQ(s.told.back(), kDesignChanged | kFabricsChanged | kHistoryChanged | kFileRead);
}

} // namespace
