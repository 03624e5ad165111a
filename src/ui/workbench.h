#pragma once

#include "editors/designdocument.h"
#include "output/wovenimage.h"

#include <QWidget>
#include <array>
#include <vector>

class FindPanel;
class NumberBox;
class QLabel;
class QPushButton;
class QGridLayout;
class QVBoxLayout;
class QTabWidget;
class QToolButton;
class RugView;
class VariationsGrid;

// The workbench beside the window's panel: live controls for the six values and a table of the
// segments, each change handed to the design document, which takes it by the editors' own rules
// or refuses it with the reason shown beside the control; and the rug, large. A change taken is
// said with designChanged(); when it is saved is the window's business.
class Workbench final : public QWidget {
    Q_OBJECT

public:
    explicit Workbench(DesignDocument& document, QWidget* parent = nullptr);

    // Shows the design's values in the controls and the design in the large view: after a change
    // made elsewhere, or at start.
    void ShowDesignValues();
    // Shows, under the values, how many repeats the rug takes where the summary stops counting
    // short of it; an empty note for none.
    void ShowRepeatNote(const QString& note);
    // Another design is open: the large view fits it, and the variations follow it afresh.
    void FollowNewDesign();

    // The rug, its variations and the search's pictures flat or woven on `loom`.
    void SetStyle(RugStyle style, const LoomSettings& loom,
                  std::shared_ptr<const ClothPictures> pictures = nullptr);

    // A line under the controls on how saving goes.
    void SetSaveStatus(const QString& text);

    // Puts a box titled `title` holding `section` under the segments.
    void AddSection(const QString& title, QWidget* section);

    // Builds the Variations and Find tabs, which nothing shows until they are chosen: once the
    // window is on screen, or sooner when they are asked for.
    void CompleteTabs();

    // The rug, large, and its variations, in tabs; the window places them beside the controls
    // and owns them from then on.
    QTabWidget& Pictures() { return *m_pictures; }
    RugView& View() { return *m_view; }
    FindPanel& Finder() {
        CompleteTabs();
        return *m_finder;
    }
    VariationsGrid& Grid() {
        CompleteTabs();
        return *m_variations;
    }

signals:
    // A change was applied to the design.
    void designChanged();
    // The weaver chose a variation.
    void variationChosen(double shwoosh, double ratio);
    // The weaver chose a design the search found.
    void foundChosen(const FoundValues& values);

private:
    void BuildValues(QGridLayout& grid);
    // Makes `page` the tab at `index`, in place of the stand-in there.
    void PutTab(int index, QWidget* page);
    void ValueEdited(int row);
    // Draws the design anew in the large view and the variations.
    void ShowPictures();
    // A segment's size changed in its box: its neighbour takes the difference.
    void SizeEdited(int row, double value);
    void
    SegmentsEdited(DesignDocument::SegmentGesture gesture = DesignDocument::SegmentGesture::Nudge);
    void AddSegment();
    void RemoveSegment();
    // Inserts, removes or moves the segment at `row`, by the segment table's rules.
    void Rearrange(std::size_t row, SegmentMove move);
    // The button of a row's menu that rearranges it; `count`: how many rows there are.
    QToolButton* RowMenuButton(int row, int count);
    void FillSegmentRows(const std::vector<SegmentEdit>& segments);
    std::vector<SegmentEdit> SegmentsShown() const;
    void ShowTotal();
    void ChooseColor(int row);
    void ShowColor(QToolButton& button, double color);

    const RugDesign& Design() const { return m_document.Design(); }

    DesignDocument& m_document;
    std::array<NumberBox*, 6> m_values{};
    std::array<QLabel*, 6> m_valueReasons{};
    // One row a segment: its number, its size and its color.
    QWidget* m_segmentRows = nullptr;
    QGridLayout* m_segmentGrid = nullptr;
    std::vector<QWidget*> m_rowWidgets;
    std::vector<NumberBox*> m_sizes;
    QLabel* m_repeatNote = nullptr;
    std::vector<QToolButton*> m_colors;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_segmentReason = nullptr;
    // Which segment took the difference of the last nudge.
    QLabel* m_segmentNote = nullptr;
    QLabel* m_saveStatus = nullptr;
    QVBoxLayout* m_controls = nullptr;
    QTabWidget* m_pictures = nullptr;
    RugView* m_view = nullptr;
    // Both none until the tabs are complete.
    VariationsGrid* m_variations = nullptr;
    FindPanel* m_finder = nullptr;
    // How the rug is drawn, and whether it has been shown: the tabs show it so once built.
    RugStyle m_style = RugStyle::Flat;
    LoomSettings m_loom;
    bool m_picturesShown = false;
};
