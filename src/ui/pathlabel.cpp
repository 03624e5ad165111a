/*
 * The whole path stays in m_path and the label's text is only a shortened copy, made anew when the
 * path or the size changes.
 */
#include "pathlabel.h"

#include <QFontMetrics>

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PathLabel::SetPath(const QString& path) {
    m_path = path;
    setToolTip(path);
    // A screen reader says the path, not only that there is one.
    setAccessibleDescription(path);
    Elide();
}

QSize PathLabel::minimumSizeHint() const {
    // No minimum width, so a layout can shrink the label below its text.
    return {0, QLabel::minimumSizeHint().height()};
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void PathLabel::Elide() {
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, std::max(0, contentsRect().width())));
}
