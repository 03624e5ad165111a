#pragma once

#include "editors/designdocument.h"

#include <QWidget>

class NumberBox;
class QLabel;
class QToolButton;
class StandardDialogs;

// The loom the woven look draws, in the workbench: the warp's color (the standard color dialog)
// and its ends per inch. A change is handed to the design document, which keeps it in the loom
// file beside the design, and said with loomChanged(); a loom file that could not be read is
// said, and the controls cannot change it.
class LoomBox final : public QWidget {
    Q_OBJECT

public:
    LoomBox(DesignDocument& document, StandardDialogs& dialogs, QWidget* parent = nullptr);

    // Shows the document's loom, after another design was opened or at start.
    void Show();
    // Asks for the warp's color through the color dialog.
    void ChooseWarp();
    void SetEndsPerInch(double sett);

signals:
    void loomChanged();

private:
    void Change(const LoomSettings& loom);

    DesignDocument& m_document;
    StandardDialogs& m_dialogs;
    QToolButton* m_warp = nullptr;
    NumberBox* m_sett = nullptr;
    QLabel* m_fault = nullptr;
};
