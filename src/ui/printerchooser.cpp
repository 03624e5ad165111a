/*
 * Runs the print dialog modally on the caller's own printer and reports whether it was accepted.
 */
#include "printerchooser.h"

#include <QPrintDialog>
#include <QPrinter>

bool PrintDialogChooser::Choose(QPrinter& printer, const QString& title) {
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}
