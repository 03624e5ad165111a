#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// Where the window asks the weaver for a file or a color: the platform's standard dialogs, or
// scripted answers in tests.
class StandardDialogs {
public:
    virtual ~StandardDialogs() = default;

    // A file to open, or the empty text for a cancel. `filters` as Qt's file dialogs take them.
    virtual QString FileToOpen(const QString& title, const QString& filters) = 0;
    // A file to write, `suggested` offered first; the dialog has asked before an existing file
    // is replaced. The empty text for a cancel.
    virtual QString FileToSave(const QString& title, const QString& suggested,
                               const QString& filters) = 0;
    // A color, starting from `initial`; nothing for a cancel.
    virtual std::optional<QColor> Color(const QString& title, const QColor& initial) = 0;
};

class PlatformDialogs final : public StandardDialogs {
public:
    explicit PlatformDialogs(QWidget* parent) : m_parent(parent) {}
    QString FileToOpen(const QString& title, const QString& filters) override;
    QString FileToSave(const QString& title, const QString& suggested,
                       const QString& filters) override;
    std::optional<QColor> Color(const QString& title, const QColor& initial) override;

private:
    QWidget* m_parent;
};
