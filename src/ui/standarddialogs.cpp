/*
 * Answers through Qt's static dialog functions, which are modal over m_parent and return when the
 * weaver has chosen or cancelled.
 */
#include "standarddialogs.h"

#include <QColorDialog>
#include <QFileDialog>

QString PlatformDialogs::FileToOpen(const QString& title, const QString& filters) {
    return QFileDialog::getOpenFileName(m_parent, title, QString(), filters);
}

QString PlatformDialogs::FileToSave(const QString& title, const QString& suggested,
                                    const QString& filters) {
    return QFileDialog::getSaveFileName(m_parent, title, suggested, filters);
}

std::optional<QColor> PlatformDialogs::Color(const QString& title, const QColor& initial) {
    const QColor color = QColorDialog::getColor(initial, m_parent, title);
    // Qt reports a cancel as an invalid color, which becomes nothing here.
    if (!color.isValid())
        return std::nullopt;
    return color;
}
