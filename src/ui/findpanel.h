#pragma once

#include "drawingjob.h"
#include "engine/looks/finder.h"
#include "output/wovenimage.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class NumberBox;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// The search for a look: which look, what may change over what ranges (around the design until
// the weaver sets them), Find with its progress and Stop, and the best designs found as true
// pictures, strongest first, with their values, the look in words, its strength and how far
// strips may drift while it holds (a filter keeps only those that hold within a drift chosen). A
// click on one asks for it with adopted(); "Variations around it" asks for the variations to stand
// around the last one chosen. The search runs on a worker, on every core, and never holds the
// window up.
class FindPanel final : public QWidget {
    Q_OBJECT

public:
    explicit FindPanel(QWidget* parent = nullptr);

    // The design to search around (a copy); the ranges follow it until the weaver edits them.
    void Show(const RugDesign& design);
    // Another design is open: the ranges follow it afresh, and the results of the last go.
    void FollowNewDesign();

    // Asks the question the controls hold; Stop ends it with what it has found.
    void Find();
    void Stop();
    // The question the controls hold.
    FindQuestion Question() const;
    void SetLook(PoolingLook look);
    // The results' pictures are drawn flat or as cloth woven on `loom`, from the next search on.
    void SetRugStyle(RugStyle style, const LoomSettings& loom);
    const std::vector<FoundDesign>& Results() const { return m_results; }

signals:
    void adopted(const FoundValues& values);
    void variationsAround(double shwoosh, double ratio);
    // A search ended and its results are shown.
    void searched();

private:
    struct Answer {
        std::vector<FoundDesign> results;
        std::vector<QImage> pictures;
    };
    void ShowRanges();
    void Answered(const Answer& answer);
    void EndSearch();
    void ShowAnswer(const Answer& answer);
    // The size of a result's picture: as large as the pane allows.
    QSize PictureSize() const;

    RugDesign m_design;
    RugStyle m_rugStyle = RugStyle::Flat;
    LoomSettings m_loom;
    bool m_rangesSet = false;
    QComboBox* m_look = nullptr;
    // Shwoosh, ratio and picks per inch: whether it may change, and from what to what.
    std::array<QCheckBox*, 3> m_vary{};
    std::array<NumberBox*, 3> m_from{};
    std::array<NumberBox*, 3> m_to{};
    QCheckBox* m_varySizes = nullptr;
    QCheckBox* m_holdsOnly = nullptr;
    NumberBox* m_holds = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_around = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QGridLayout* m_resultsGrid = nullptr;
    std::vector<QToolButton*> m_cells;
    std::vector<FoundDesign> m_results;
    std::optional<FoundValues> m_chosen;

    // The search under way and its count of designs scored; a new design drops it.
    DrawingJob m_job{*this};
    bool m_searching = false;
    bool m_stopped = false;
    std::shared_ptr<std::atomic<long>> m_done;
    long m_work = 0;
    QTimer m_poll;
};
