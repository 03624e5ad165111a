#include "menucommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

std::vector<QAction*>
AddCommands(QMenu& menu, const std::vector<MenuCommand>& commands,
            const std::function<void(CommandRun, const std::function<void()>&)>& runner) {
    std::vector<QAction*> made;
    for (const MenuCommand& command : commands) {
        QAction* action = command.caption ? menu.addAction(QString::fromLatin1(command.caption))
                                          : menu.addSeparator();
        if (command.name)
            action->setObjectName(QString::fromLatin1(command.name));
        if (!command.keys.isEmpty())
            action->setShortcuts(command.keys);
        if (command.tip)
            action->setToolTip(QString::fromLatin1(command.tip));
        if (command.handler)
            QObject::connect(
                action, &QAction::triggered, &menu,
                [runner, run = command.run, handler = command.handler] { runner(run, handler); });
        made.push_back(action);
    }
    return made;
}

void OpenMenusFromTheKeyboard(QMainWindow& window) {
    // Alt alone is the style's: it goes to the menu bar.
    QMenuBar* bar = window.menuBar();
    const auto open = [&window, bar](QAction* action, QKeySequence keys) {
        auto* shortcut = new QShortcut(keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, bar, [bar, action] {
            bar->setFocus(Qt::ShortcutFocusReason);
            bar->setActiveAction(action);
        });
    };
    const QList<QAction*> actions = bar->actions();
    for (QAction* action : actions)
        open(action, QKeySequence(Qt::ALT | Qt::Key(action->text().at(0).toUpper().unicode())));
    open(actions.front(), QKeySequence(Qt::Key_F10));
}
