#pragma once

#include <QString>

class QPrinter;
class QWidget;

// Lets the weaver choose where a print goes. Implemented by the standard print dialog, which
// starts on the system's default printer and offers printing to a PDF file; tests choose a PDF
// file themselves.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;

    // Sets up `printer`; false when the weaver cancelled, and then nothing is printed.
    virtual bool Choose(QPrinter& printer, const QString& title) = 0;
};

class PrintDialogChooser final : public PrinterChooser {
public:
    explicit PrintDialogChooser(QWidget* parent) : m_parent(parent) {}
    bool Choose(QPrinter& printer, const QString& title) override;

private:
    QWidget* m_parent;
};
