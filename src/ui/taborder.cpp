#include "taborder.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// Whether `widget` is a stop of its own: not a part of a control that takes the focus for it.
bool IsStop(const QWidget* widget, const QWidget* content) {
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(content) ||
        !widget->isEnabled())
        return false;
    for (const QWidget* up = widget->parentWidget(); up && up != content; up = up->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up))
            return false;
    return true;
}

// Orders the stops of the area's content as they are shown, once its layout has placed them.
// It keeps its own pointer to the content and touches the area only from the event loop: the
// content's events and focus changes go on while the area is taken apart.
class TabOrderKeeper final : public QObject {
public:
    explicit TabOrderKeeper(QScrollArea& area)
        : QObject(&area), m_area(area), m_content(area.widget()) {
        m_content->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now || !m_content || !m_content->isAncestorOf(now))
                return;
            QTimer::singleShot(0, this, [this, focus = QPointer<QWidget>(now)] {
                if (focus && m_content && m_content->isAncestorOf(focus))
                    m_area.ensureWidgetVisible(focus);
            });
        });
        Order();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A layout placed anew, or rows made anew: ordered once the event loop is back.
        if (watched == m_content.data() &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded) &&
            !m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                Order();
            });
        }
        return false;
    }

private:
    void Order() {
        if (!m_content)
            return;
        QWidget* content = m_content.data();
        std::vector<std::pair<QPoint, QWidget*>> stops;
        for (QWidget* widget : content->findChildren<QWidget*>())
            if (IsStop(widget, content)) {
                const QPoint at = widget->mapTo(content, QPoint(0, 0));
                stops.push_back({QPoint(at.x(), at.y() + widget->height() / 2), widget});
            }
        // By the middle of each, so that controls of a row sit on one line.
        std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) {
            return a.first.y() != b.first.y() ? a.first.y() < b.first.y()
                                              : a.first.x() < b.first.x();
        });
        for (std::size_t i = 1; i < stops.size(); ++i)
            QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
    }

    QScrollArea& m_area;
    QPointer<QWidget> m_content;
    bool m_pending = false;
};

} // namespace

void KeepTabOrderAsShown(QScrollArea& area) {
    area.setFocusPolicy(Qt::NoFocus);
    new TabOrderKeeper(area);
}
