#include "numberbox.h"

#include <cmath>

NumberBox::NumberBox(double minimum, double maximum, double step, QWidget* parent)
    : QDoubleSpinBox(parent) {
    setDecimals(6);
    setRange(minimum, maximum);
    setSingleStep(step);
    setKeyboardTracking(false);
    setAccelerated(true);
}

void NumberBox::stepBy(int steps) {
    const double size = std::abs(value()) * m_share;
    if (!(size > 0)) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    const double unit = std::pow(10.0, std::floor(std::log10(size)));
    setValue(value() + steps * std::round(size / unit) * unit);
}

QString NumberBox::textFromValue(double value) const {
    return locale().toString(value, 'g', 12);
}
