#pragma once

#include "editors/designdocument.h"

#include <QWidget>
#include <vector>

class NumberBox;
class QLabel;
class QToolButton;
class StandardDialogs;

// The loom the woven look draws and the plan cuts for, in the workbench: the warp's color (the
// standard color dialog), its ends per inch, the take-up, typed or worked out from a sample (so
// many picks used so much strip), and what the warp and the banner take beyond the rug. A change is
// handed to the design document, which keeps it in the loom file beside the design, and said with
// loomChanged(); a loom file that could not be read is said, and the controls cannot change it.
class LoomBox final : public QWidget {
    Q_OBJECT

public:
    LoomBox(DesignDocument& document, StandardDialogs& dialogs, QWidget* parent = nullptr);

    // Shows the document's loom, after another design was opened or at start.
    void Show();
    // Asks for the warp's color through the color dialog.
    void ChooseWarp();
    // The take-up of a sample of `picks` picks that used `used` inches of strip; said when it is
    // no sample of them.
    void CalibrateFromSample(long picks, double used);

signals:
    void loomChanged();

private:
    void Change(const LoomSettings& loom);

    DesignDocument& m_document;
    StandardDialogs& m_dialogs;
    QToolButton* m_warp = nullptr;
    std::vector<NumberBox*> m_numbers; // one for each of LoomNumbers(), in their order
    NumberBox* m_samplePicks = nullptr;
    NumberBox* m_sampleUsed = nullptr;
    QLabel* m_fault = nullptr;
};
