/*
 * Fills the window's menu bar once, at construction, from tables of commands, each with a caption,
 * an object name, keys and a handler. A chosen command passes through one runner, which calls
 * plain handlers directly and hands output ones to the window's runOutput. The handlers then work
 * on the session, the output commands, the dialogs or the rug view held by reference in m_parts.
 * Undo, redo and the woven action are kept as members so that the window can reach them after the
 * build. Closures hold this, so the object must stay where it is for as long as its actions can be
 * triggered.
 */
#include "windowmenus.h"

#include "atloomview.h"
#include "designsession.h"
#include "editors/notice.h"
#include "filewatch.h"
#include "helppage.h"
#include "outputcommands.h"
#include "recentdesignsmenu.h"
#include "rugview.h"
#include "standarddialogs.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

namespace {

// Read when the View menu is built and written again at each toggle of the woven look.
constexpr const char* kWovenKey = "view/woven";

const QString kDesignFilter = QStringLiteral("Design files (*.txt);;All files (*)");

// Goes through QFile's own file name encoding, so that a name with accents or other non-Latin
// letters reaches the file system as Qt itself would write it.
std::filesystem::path FromPathText(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

} // namespace

// The callbacks are moved in and the references bound before Build runs, since Build reads m_parts
// from its first menu on. Each reference must outlive this object.
WindowMenus::WindowMenus(Parts parts) : m_parts(std::move(parts)) {
    Build();
}

void WindowMenus::Build() {
    // Chooses the route for a command by its CommandRun. It captures nothing but this, so a copy
    // kept by an action still works after Build has returned and its locals are gone.
    const auto runner = [this](CommandRun run, const std::function<void()>& handler) {
        if (run == CommandRun::Output)
            m_parts.runOutput(handler);
        else
            handler();
    };
    // Turns a member function of OutputCommands into a handler without arguments. The inner lambda
    // copies the member pointer, because the parameter is gone by the time the command is chosen.
    const auto output = [this](void (OutputCommands::*command)()) {
        return [this, command] { (m_parts.output.*command)(); };
    };
    const auto menu = [this](const char* caption, const char* name) {
        QMenu* added = m_parts.window.menuBar()->addMenu(QString::fromLatin1(caption));
        added->setObjectName(QString::fromLatin1(name));
        return added;
    };
    constexpr CommandRun kOutput = CommandRun::Output;
    AddCommands(*menu("Print", "Zprint"),
                {{"Slow print", "Xprint", {}, nullptr, kOutput, output(&OutputCommands::SlowPrint)},
                 {nullptr, "sep99"},
                 {"Fast print", "Fprint", {}, nullptr, kOutput, output(&OutputCommands::FastPrint)},
                 {},
                 {"Loom booklet...",
                  "PrintBooklet",
                  {},
                  nullptr,
                  kOutput,
                  output(&OutputCommands::PrintBooklet)}},
                runner);
    AddCommands(*menu("Save", "Xsave"),
                {{"Save screen to disk",
                  "Fsave",
                  {},
                  nullptr,
                  kOutput,
                  output(&OutputCommands::SaveScreen)},
                 {"Save high resolution image (rug only)",
                  "Ssave",
                  {},
                  nullptr,
                  kOutput,
                  output(&OutputCommands::SaveRugImage)},
                 {},
                 {"Export picture...",
                  "ExportPicture",
                  {QKeySequence(Qt::CTRL | Qt::Key_E)},
                  nullptr,
                  kOutput,
                  output(&OutputCommands::ExportPicture)},
                 {"Loom booklet...",
                  "SaveBooklet",
                  {},
                  nullptr,
                  kOutput,
                  output(&OutputCommands::SaveBooklet)}},
                runner);

    // The design's files and its history in one menu, the views and the cutting plan in
    // another: the menu bar stays as short as a keyboard walk from Print to Exit expects it.
    QMenu* design = menu("Design", "DesignMenu");
    // The Design menu is filled in two calls, so that the submenu of recent designs lands between
    // Open and Save As: entries appear in the order they are added.
    AddCommands(*design,
                {{"New...",
                  "NewDesign",
                  {QKeySequence::New},
                  nullptr,
                  CommandRun::Plain,
                  [this] {
                      // A cancelled dialog gives no file, and the session is then left as it is.
                      // Save As below keeps the same rule.
                      if (auto file = AskDesignFileToWrite(QStringLiteral("New design")))
                          m_parts.session.New(*file);
                  }},
                 {"Open...",
                  "OpenDesign",
                  {QKeySequence::Open},
                  nullptr,
                  CommandRun::Plain,
                  [this] {
                      const QString file =
                          m_parts.dialogs.FileToOpen(QStringLiteral("Open design"), kDesignFilter);
                      // An empty name means the dialog was cancelled. It must not reach the
                      // session as an empty path.
                      if (!file.isEmpty())
                          m_parts.session.Open(FromPathText(file));
                  }}},
                runner);
    // The submenu opens a design through the same session call as Open, and the lambda passes the
    // result of that call back to the menu.
    design->addMenu(new RecentDesignsMenu(
        m_parts.session.Recent(),
        [this](const std::filesystem::path& file) { return m_parts.session.Open(file); }, design));
    // The actions come back in table order, and two of them are picked out by position below, so a
    // row added or moved here shifts those positions.
    const auto history = AddCommands(
        *design,
        {{"Save As...",
          "SaveDesignAs",
          // Said outright: the platform's own Save As is no key at all under a plain window
          // manager.
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
          nullptr,
          CommandRun::Plain,
          [this] {
              if (auto file = AskDesignFileToWrite(QStringLiteral("Save design as")))
                  m_parts.session.SaveAs(*file);
          }},
         {"Back to the design as opened",
          "BackToOpened",
          {},
          nullptr,
          CommandRun::Plain,
          [this] { m_parts.session.BackToOpened(); }},
         {"Read the file again",
          "RevertDesign",
          {},
          nullptr,
          CommandRun::Plain,
          [this] { m_parts.session.Revert(); }},
         {},
         {"Undo",
          "Undo",
          {QKeySequence::Undo},
          nullptr,
          CommandRun::Plain,
          [this] { m_parts.session.Undo(); }},
         {"Redo",
          "Redo",
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
          nullptr,
          CommandRun::Plain,
          [this] { m_parts.session.Redo(); }}},
        runner);
    // The separator counts as a row: Save As is 0, Back to the design as opened 1, Read the file
    // again 2, the separator 3, Undo 4 and Redo 5.
    undo = history[4];
    redo = history[5];

    BuildViewMenu(*menu("View", "ViewMenu"), runner);

    AddCommands(*menu("Help", "HelpMenu"),
                {{"How Tavorin works",
                  "HelpHowItWorks",
                  {QKeySequence::HelpContents},
                  nullptr,
                  CommandRun::Plain,
                  [this] {
                      // The window's children are searched for a page made earlier, so choosing
                      // the command again reuses it. A new page gets the window as its parent,
                      // which is what lets the next search find it.
                      auto* page = m_parts.window.findChild<HelpPage*>();
                      if (!page)
                          page = new HelpPage(&m_parts.window);
                      page->show();
                      // A page already open may lie behind another window, where show alone would
                      // change nothing.
                      page->raise();
                  }},
                 {"About Tavorin",
                  "HelpAbout",
                  {},
                  nullptr,
                  CommandRun::Plain,
                  [this] { m_parts.notice.Inform("About Tavorin", AboutText().toStdString()); }}},
                runner);

    // Exit is an action placed directly on the bar, not a menu, so one click or key press triggers
    // it. Being added after Help keeps it last.
    QAction* exit = m_parts.window.menuBar()->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("XExit"));
    QObject::connect(exit, &QAction::triggered, &m_parts.window, m_parts.exit);
    // Comes after the last addition to the bar, when the menus and Exit are all in place.
    OpenMenusFromTheKeyboard(m_parts.window);
}

void WindowMenus::BuildViewMenu(
    QMenu& view, const std::function<void(CommandRun, const std::function<void()>&)>& runner) {
    QAction* panel = view.addAction(QStringLiteral("Design panel"));
    panel->setObjectName(QStringLiteral("ShowPanel"));
    panel->setCheckable(true);
    // Shown unless the settings say otherwise. The check mark is set before toggled is connected,
    // so restoring it neither changes the panel nor asks for a new fit. The same order is kept for
    // the woven look.
    panel->setChecked(m_parts.settings.value(kPanelShownKey, true).toBool());
    panel->setToolTip(QStringLiteral("Hide the panel of values to give the workbench the window"));
    QObject::connect(panel, &QAction::toggled, &m_parts.window, [this](bool shown) {
        // The panel changes at once, while fitPanel waits for the next turn of the event loop,
        // because layout requests are handled there and sizes read now would still be the old
        // ones.
        m_parts.panel.setVisible(shown);
        // Once the window has laid the panel out again.
        QTimer::singleShot(0, &m_parts.window, m_parts.fitPanel);
    });
    // The dock supplies this action and keeps its check mark in step with its own visibility, even
    // when the dock is closed by its title bar, so no handler is needed. The rug's dock below
    // works the same way.
    QAction* shown = m_parts.workbenchDock.toggleViewAction();
    shown->setText(QStringLiteral("Workbench"));
    shown->setObjectName(QStringLiteral("ShowWorkbench"));
    view.addAction(shown);
    woven = view.addAction(QStringLiteral("Woven look"));
    woven->setObjectName(QStringLiteral("WovenLook"));
    woven->setCheckable(true);
    // Cloth is off until it has been chosen once: a missing key reads as false.
    woven->setChecked(m_parts.settings.value(kWovenKey, false).toBool());
    woven->setToolTip(QStringLiteral("Show the rug as cloth: the picks folded, the warp between "
                                     "them, the turns at the selvedges"));
    QObject::connect(woven, &QAction::toggled, &m_parts.window, [this](bool on) {
        // Stored before the views are told, so that showRugStyle finds the new choice both in the
        // settings and in the action's check mark.
        m_parts.settings.setValue(kWovenKey, on);
        m_parts.showRugStyle();
    });
    QAction* large = m_parts.rugDock.toggleViewAction();
    large->setText(QStringLiteral("Rug and variations"));
    large->setObjectName(QStringLiteral("ShowRug"));
    view.addAction(large);
    // The zoom handlers capture the view itself through this reference, not the local name, so
    // they stay valid after this method returns.
    RugView& rug = m_parts.rug;
    AddCommands(view,
                {{},
                 {"Zoom in",
                  "ZoomIn",
                  {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence::ZoomIn},
                  nullptr,
                  CommandRun::Plain,
                  [&rug] { rug.ZoomIn(); }},
                 {"Zoom out",
                  "ZoomOut",
                  {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                  nullptr,
                  CommandRun::Plain,
                  [&rug] { rug.ZoomOut(); }},
                 {"Fit rug to view",
                  "ZoomFit",
                  {QKeySequence(Qt::CTRL | Qt::Key_0)},
                  nullptr,
                  CommandRun::Plain,
                  [&rug] { rug.Fit(); }},
                 {},
                 {"At the loom...",
                  "AtTheLoom",
                  {QKeySequence(Qt::CTRL | Qt::Key_L)},
                  nullptr,
                  CommandRun::Plain,
                  [this] { m_parts.output.ShowAtTheLoom(); }},
                 {"Cutting plan",
                  "CuttingPlan",
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
                  nullptr,
                  CommandRun::Output,
                  [this] { m_parts.output.CuttingPlan(); }}},
                runner);
}

// Serves both New and Save As, which differ only in the dialog's title and in what they do with
// the answer.
std::optional<std::filesystem::path> WindowMenus::AskDesignFileToWrite(const QString& title) {
    // Suggests a name beside the design now open: with /rugs/blue.txt open, the dialog starts at
    // /rugs/new rug.txt.
    const QString chosen = m_parts.dialogs.FileToSave(
        title, PathText(m_parts.session.Document().File().parent_path() / "new rug.txt"),
        kDesignFilter);
    // Turns the dialog's empty answer into an empty optional, so that callers test for a cancel
    // and never handle an empty path.
    if (chosen.isEmpty())
        return std::nullopt;
    return FromPathText(chosen);
}
