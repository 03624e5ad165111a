#include "numberbox.h"

#include "chosenwheel.h"
#include "editors/valuefields.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <cmath>

NumberBox::NumberBox(double minimum, double maximum, double step, QWidget* parent)
    : QDoubleSpinBox(parent) {
    // As many decimals as the twelve digits shown hold below 1000: the value kept, and written to
    // the design file, is the value the box shows.
    setDecimals(9);
    setRange(minimum, maximum);
    setSingleStep(step);
    setKeyboardTracking(false);
    setAccelerated(true);
    WheelOnlyWhenChosen(*this);
}

void NumberBox::stepBy(int steps) {
    if (!(std::abs(value()) * m_share > 0)) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    setValue(SteppedValue(value(), m_share, true, steps));
}

bool NumberBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
            interpretText();
            event->ignore();
            return true;
        }
    }
    return QDoubleSpinBox::event(event);
}

QString NumberBox::textFromValue(double value) const {
    return locale().toString(value, 'g', 12);
}

namespace {

// The box's locale as it reads a number typed: with no group separators, so that a comma typed
// for a decimal point is never read as thousands.
QLocale Reading(QLocale locale) {
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

QValidator::State NumberBox::validate(QString& text, int&) const {
    const QString typed = text.trimmed();
    bool number = false;
    const double value = Reading(locale()).toDouble(typed, &number);
    if (number)
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
    // A number on its way: "", "-", "1.", "5E", "5E-".
    static const QRegularExpression partial(
        QStringLiteral(R"(^[+-]?[0-9]*([.,][0-9]*)?([eE][+-]?[0-9]*)?$)"));
    return partial.match(typed).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

double NumberBox::valueFromText(const QString& text) const {
    return Reading(locale()).toDouble(text.trimmed());
}
