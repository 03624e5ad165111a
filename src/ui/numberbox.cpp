#include "numberbox.h"

NumberBox::NumberBox(double minimum, double maximum, double step, QWidget* parent)
    : QDoubleSpinBox(parent) {
    setDecimals(6);
    setRange(minimum, maximum);
    setSingleStep(step);
    setKeyboardTracking(false);
    setAccelerated(true);
}

QString NumberBox::textFromValue(double value) const {
    return locale().toString(value, 'g', 12);
}
