#include "menucommands.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace {

// Gives the focus back to the control that had it when a shortcut opened the menu bar, once the
// menus are left without a command (Escape), as Alt alone does of itself; a command that puts the
// focus elsewhere keeps it there.
class FocusReturn final : public QObject {
public:
    explicit FocusReturn(QMenuBar& bar) : QObject(&bar), m_bar(bar) {
        m_watch.setInterval(50);
        connect(&m_watch, &QTimer::timeout, this, [this] {
            if (m_bar.activeAction() || QApplication::activePopupWidget())
                return;
            m_watch.stop();
            QWidget* focus = QApplication::focusWidget();
            if (m_before && (!focus || focus == &m_bar))
                m_before->setFocus(Qt::PopupFocusReason);
            m_before.clear();
        });
    }

    void Opened() {
        QWidget* focus = QApplication::focusWidget();
        if (focus != &m_bar)
            m_before = focus;
        m_watch.start();
    }

private:
    QMenuBar& m_bar;
    QPointer<QWidget> m_before;
    QTimer m_watch;
};

} // namespace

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
    auto* focusReturn = new FocusReturn(*bar);
    const auto open = [&window, bar, focusReturn](QAction* action, QKeySequence keys) {
        auto* shortcut = new QShortcut(keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, bar, [bar, action, focusReturn] {
            focusReturn->Opened();
            bar->setFocus(Qt::ShortcutFocusReason);
            bar->setActiveAction(action);
        });
    };
    const QList<QAction*> actions = bar->actions();
    for (QAction* action : actions)
        open(action, QKeySequence(Qt::ALT | Qt::Key(action->text().at(0).toUpper().unicode())));
    open(actions.front(), QKeySequence(Qt::Key_F10));
}
