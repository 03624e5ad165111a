#pragma once

#include <QKeySequence>
#include <QList>
#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

// How a command of the window's menus is run.
enum class CommandRun {
    // Beside the design's history, the change waiting saved and the design view drawn as it is
    // first: it prints, saves or shows the design.
    Output,
    // As it is: the session's own verbs (each a step of the history where it changes the
    // design), the views, help.
    Plain,
};

// One line of a menu: its caption, its object name (tests and screen readers find it by it), its
// shortcuts and tip, and what it does; a line without a caption is a separator.
struct MenuCommand {
    const char* caption = nullptr;
    const char* name = nullptr;
    QList<QKeySequence> keys = {};
    const char* tip = nullptr;
    CommandRun run = CommandRun::Plain;
    std::function<void()> handler = {};
};

// Adds the lines of `commands` to `menu`, each handler run through `runner` as its line says;
// gives the actions made, in order, separators included.
std::vector<QAction*>
AddCommands(QMenu& menu, const std::vector<MenuCommand>& commands,
            const std::function<void(CommandRun, const std::function<void()>&)>& runner);

// The menu bar's captions stay as they have always read, with no letter marked: Alt and a
// caption's first letter opens its menu all the same (Exit is only highlighted, for Return to
// choose), and F10 opens the first.
void OpenMenusFromTheKeyboard(QMainWindow& window);
