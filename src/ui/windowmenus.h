#pragma once

#include "menucommands.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

class DesignSession;
class Notice;
class OutputCommands;
class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QSettings;
class QWidget;
class RugView;
class StandardDialogs;

// Where the window keeps whether the design panel is shown.
inline constexpr const char* kPanelShownKey = "view/panel";

// The window's menu bar, from tables of its commands: Print and Save first, then Design (the
// design's files and its history), View (the panel, the docks, the woven look, zoom, At the loom
// and the cutting plan) and Help, and Exit last, each menu opened from the keyboard too.
class WindowMenus {
public:
    // What the menus' commands work on and through.
    struct Parts {
        QMainWindow& window;
        DesignSession& session;
        OutputCommands& output;
        StandardDialogs& dialogs;
        Notice& notice;
        QSettings& settings;
        RugView& rug;
        QWidget& panel;
        QDockWidget& workbenchDock;
        QDockWidget& rugDock;
        // A command that prints, saves or shows the design, run beside its history.
        std::function<void(const std::function<void()>&)> runOutput;
        std::function<void()> fitPanel;     // the panel shown or hidden: the docks laid out again
        std::function<void()> showRugStyle; // the woven look turned on or off
        std::function<void()> exit;
    };

    explicit WindowMenus(Parts parts);

    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* woven = nullptr; // View > Woven look, checked when the views show cloth

private:
    void Build();
    void BuildViewMenu(QMenu& view,
                       const std::function<void(CommandRun, const std::function<void()>&)>& runner);
    // Asks for a file to write a design to; nothing for a cancel.
    std::optional<std::filesystem::path> AskDesignFileToWrite(const QString& title);

    Parts m_parts;
};
