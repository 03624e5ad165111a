#pragma once

#include <QDoubleSpinBox>

// A spin box for a design's numbers: shown with as few digits as they need ("20", "1.5",
// ".02" as "0.02"), nudged with the arrow keys and, once it has the focus, the wheel, and a typed
// value taken when Enter is pressed or the box is left, not at every key. The wheel over a box
// that has not been chosen scrolls what holds it, so that scrolling down the controls never
// changes a value on the way.
class NumberBox final : public QDoubleSpinBox {
    Q_OBJECT

public:
    NumberBox(double minimum, double maximum, double step, QWidget* parent = nullptr);

    // From now on an arrow or the wheel steps by `share` of the value, to one significant digit:
    // at a share of 0.005, by 0.005 at 1 and by 0.0001 at 0.02.
    void StepRelatively(double share) { m_share = share; }

    QString textFromValue(double value) const override;
    // What is typed is read as typed: "5E-05" as the box itself shows a small ratio, and with
    // every decimal typed, never cut to those the box shows.
    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    void stepBy(int steps) override;

protected:
    // Undo and Redo go to the design's history, not the box's own, once what was typed is taken.
    bool event(QEvent* event) override;

private:
    double m_share = 0;
};
