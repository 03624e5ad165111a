#include "chosenwheel.h"

#include <QEvent>
#include <QWidget>

namespace {

class WheelWhenChosen final : public QObject {
public:
    explicit WheelWhenChosen(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        // Left to the control's holders: the application hands an ignored wheel on to them.
        event->ignore();
        return true;
    }
};

} // namespace

void WheelOnlyWhenChosen(QWidget& control) {
    control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(new WheelWhenChosen(&control));
}
