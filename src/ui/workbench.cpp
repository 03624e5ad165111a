#include "workbench.h"

#include "colorchart.h"
#include "findpanel.h"
#include "model/palette.h"
#include "numberbox.h"
#include "output/qtdrawing.h"
#include "popupplace.h"
#include "rugview.h"
#include "variationsgrid.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tabs beside the controls: their titles and what they say of themselves.
struct PictureTab {
    const char* title;
    const char* tip;
};
// These numbers are both positions in the tab widget and indexes into kPictureTabs, so the order
// of the table and the constants must change together.
constexpr int kRugTab = 0;
constexpr int kVariationsTab = 1;
constexpr int kFindTab = 2;
constexpr std::array<PictureTab, 3> kPictureTabs{{
    {"Rug", "The rug to scale: zoom with Ctrl and the wheel or Ctrl+=, Ctrl+- and Ctrl+0; drag "
            "to pan"},
    {"Variations", "The rug with other shwooshes and ratios: click one to take its values"},
    {"Find", "Search for a look: columns, zigzags (argyle), bands or hit-and-miss"},
}};

// The property of a segment's size box that holds the size exactly.
constexpr const char* kExactSize = "exactSize";

// The label starts hidden, and ShowReason alone decides afterwards whether it is seen.
QLabel* ReasonLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // A reason that comes keeps the controls below where they were, under the pointer.
    QSizePolicy keep = label->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    label->setSizePolicy(keep);
    label->hide();
    return label;
}

// No reason empties the label as well as hiding it, so that no old text is left for a screen
// reader.
void ShowReason(QLabel& label, const std::optional<std::string>& reason) {
    label.setText(reason ? QString::fromStdString(*reason) : QString());
    label.setAccessibleDescription(label.text());
    label.setVisible(reason.has_value());
}

// A value that does not read as a number is shown as 0.
double NumberOf(const DesignValue& value) {
    return value.ToNumber().value_or(0);
}

} // namespace

Workbench::Workbench(DesignDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    auto* controls = new QWidget(this);
    auto* column = new QVBoxLayout(controls);
    // Kept so that AddSection can put further boxes into this column later.
    m_controls = column;

    auto* valuesBox = new QGroupBox(QStringLiteral("Values"), controls);
    auto* grid = new QGridLayout(valuesBox);
    // Must come before the first FillSegmentRows, which starts its tab order at the last value
    // box.
    BuildValues(*grid);
    m_repeatNote = new QLabel(valuesBox);
    m_repeatNote->setObjectName(QStringLiteral("RepeatNote"));
    m_repeatNote->setWordWrap(true);
    m_repeatNote->hide();
    // The next free row below the values: six values take two grid rows each, 0 to 11, so the note
    // goes into row 12, across both columns.
    grid->addWidget(m_repeatNote, grid->rowCount(), 0, 1, 2);
    column->addWidget(valuesBox);

    auto* segmentsBox = new QGroupBox(QStringLiteral("Segments"), controls);
    auto* segments = new QVBoxLayout(segmentsBox);
    m_segmentRows = new QWidget(segmentsBox);
    m_segmentGrid = new QGridLayout(m_segmentRows);
    m_segmentGrid->setContentsMargins(0, 0, 0, 0);
    // The headings take grid row 0 and stay when the rows are made anew, which is why segment rows
    // start at grid row 1.
    m_segmentGrid->addWidget(new QLabel(QStringLiteral("Segment"), m_segmentRows), 0, 0);
    m_segmentGrid->addWidget(new QLabel(QStringLiteral("Size (%)"), m_segmentRows), 0, 1);
    m_segmentGrid->addWidget(new QLabel(QStringLiteral("Color"), m_segmentRows), 0, 2);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("Add segment"), segmentsBox);
    m_add->setAccessibleName(m_add->text());
    m_add->setToolTip(QStringLiteral("Split the last segment in two halves of its color"));
    m_remove = new QPushButton(QStringLiteral("Remove segment"), segmentsBox);
    m_remove->setAccessibleName(m_remove->text());
    m_remove->setToolTip(QStringLiteral("Join the last segment to the one before it"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    // Above the rows, so that a row added or removed never moves the buttons under the pointer:
    // two clicks on Add segment add two segments.
    segments->addLayout(buttons);
    segments->addWidget(m_segmentRows);
    m_total = new QLabel(segmentsBox);
    m_total->setAccessibleName(QStringLiteral("Total of the segment sizes"));
    segments->addWidget(m_total);
    m_segmentNote = new QLabel(segmentsBox);
    m_segmentNote->setWordWrap(true);
    m_segmentNote->setAccessibleName(QStringLiteral("Segment sizes"));
    segments->addWidget(m_segmentNote);
    m_segmentReason = ReasonLabel(segmentsBox);
    segments->addWidget(m_segmentReason);
    segments->addStretch(1);
    // The stretch gives this box the spare height of the column, and the stretch inside it keeps
    // the rows packed at the top.
    column->addWidget(segmentsBox, 1);

    m_saveStatus = new QLabel(controls);
    m_saveStatus->setWordWrap(true);
    column->addWidget(m_saveStatus);

    // The rug and its variations share the room beside the controls, one at a time, so that
    // each is as large as the window allows; the window places them. The tabs behind the rug
    // hold stand-ins until they are built (CompleteTabs).
    m_pictures = new QTabWidget;
    m_pictures->setObjectName(QStringLiteral("RugPictures"));
    // Named as its dock: it is said to have the focus when its tab bar has it.
    m_pictures->setAccessibleName(QStringLiteral("Rug and variations"));
    m_pictures->tabBar()->setAccessibleName(QStringLiteral("Rug, variations or find"));
    m_view = new RugView(m_pictures);
    // The tabs are put in ascending order, so each index is the next free position when its page
    // is inserted.
    PutTab(kRugTab, m_view);
    PutTab(kVariationsTab, new QWidget(m_pictures));
    PutTab(kFindTab, new QWidget(m_pictures));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controls);

    connect(m_add, &QPushButton::clicked, this, &Workbench::AddSegment);
    connect(m_remove, &QPushButton::clicked, this, &Workbench::RemoveSegment);
}

// Puts a page at an index, in place of the page already there if there is one. At the first
// filling there is none, and the page is simply inserted.
void Workbench::PutTab(int index, QWidget* page) {
    const bool current = m_pictures->currentIndex() == index;
    if (QWidget* standIn = m_pictures->widget(index)) {
        m_pictures->removeTab(index);
        delete standIn;
    }
    const PictureTab& tab = kPictureTabs[static_cast<std::size_t>(index)];
    m_pictures->insertTab(index, page, QString::fromUtf8(tab.title));
    m_pictures->setTabToolTip(index, QString::fromUtf8(tab.tip));
    if (current)
        m_pictures->setCurrentIndex(index);
}

void Workbench::CompleteTabs() {
    // m_variations marks both pages as built. They are made together here, so other methods test
    // this one pointer before using either, and a second call does nothing.
    if (m_variations)
        return;
    m_variations = new VariationsGrid(m_pictures);
    m_finder = new FindPanel(m_pictures);
    // The find page scrolls, so that its controls do not force a minimum height on the window. The
    // tab therefore holds the scroll area, while m_finder still points to the panel inside.
    auto* findScroll = new QScrollArea(m_pictures);
    findScroll->setWidget(m_finder);
    findScroll->setWidgetResizable(true);
    findScroll->setFrameShape(QFrame::NoFrame);
    PutTab(kVariationsTab, m_variations);
    PutTab(kFindTab, findScroll);
    connect(m_variations, &VariationsGrid::adopted, this, &Workbench::variationChosen);
    connect(m_finder, &FindPanel::adopted, this, &Workbench::foundChosen);
    // The grid is centred before its tab comes to the front, so it appears already around the
    // chosen shwoosh and ratio.
    connect(m_finder, &FindPanel::variationsAround, this, [this](double shwoosh, double ratio) {
        m_variations->CentreOn(shwoosh, ratio);
        m_pictures->setCurrentWidget(m_variations);
    });
    // They show what the rug shows, as it is shown.
    m_variations->SetStyle(m_style, m_loom);
    m_finder->SetRugStyle(m_style, m_loom);
    // Before the first ShowPictures there is no shown design to catch up with, and that call will
    // reach these pages itself.
    if (m_picturesShown) {
        m_variations->Show(Design());
        m_finder->Show(Design());
    }
    QWidget::setTabOrder(m_view, m_variations);
}

// Each box goes in just above the save status, so sections appear in the order they are added and
// the status stays last.
void Workbench::AddSection(const QString& title, QWidget* section) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(section);
    m_controls->insertWidget(m_controls->indexOf(m_saveStatus), box);
}

void Workbench::BuildValues(QGridLayout& grid) {
    // A value takes two grid rows, its label and box above and its reason below across both
    // columns: row 2 uses grid rows 4 and 5.
    for (int row = 0; row < 6; ++row) {
        const ValueFieldInfo& info = kValueFields[static_cast<std::size_t>(row)];
        auto* label = new QLabel(QString::fromStdString(LabelOf(info.field)), this);
        // Values that must be above 0 still go down to 0, so that a 0 typed is refused with the
        // editors' reason rather than silently made something else.
        auto* box = new NumberBox(MustBeAboveZero(info.field) ? 0 : -1e9, 1e9, info.step, this);
        // The step is then a matter of the value's own size and no longer a fixed amount.
        if (info.relativeStep)
            box->StepRelatively(info.step);
        const QString edits = QString::fromStdString(EditName(info.field));
        box->setAccessibleName(edits);
        box->setToolTip(QString::fromUtf8(info.effect));
        label->setToolTip(box->toolTip());
        label->setBuddy(box);
        m_values[row] = box;
        m_valueReasons[row] = ReasonLabel(this);
        grid.addWidget(label, 2 * row, 0);
        grid.addWidget(box, 2 * row, 1);
        grid.addWidget(m_valueReasons[row], 2 * row + 1, 0, 1, 2);
        // The row number is captured by value and ties the box to its entry in kValueFields,
        // m_values and m_valueReasons, which share one order.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, row] { ValueEdited(row); });
    }
}

void Workbench::FollowNewDesign() {
    // Another design is seen whole first, whatever part of the last one was zoomed into.
    m_view->Fit();
    if (m_variations) {
        m_variations->FollowNewDesign();
        m_finder->FollowNewDesign();
    }
}

void Workbench::SetStyle(RugStyle style, const LoomSettings& loom,
                         std::shared_ptr<const ClothPictures> pictures) {
    // The cloth pictures go to the rug view alone and are moved there, so they cannot be used
    // further down.
    m_view->SetStyle(style, loom, std::move(pictures));
    // Remembered even when the other tabs exist, since CompleteTabs needs the latest style and
    // loom if it runs after this.
    m_style = style;
    m_loom = loom;
    if (m_variations) {
        m_variations->SetStyle(style, loom);
        m_finder->SetRugStyle(style, loom);
    }
}

void Workbench::ShowRepeatNote(const QString& note) {
    m_repeatNote->setText(note);
    m_repeatNote->setVisible(!note.isEmpty());
}

// Brings the controls in line with the document, as after opening or undoing. It drops earlier
// reasons and notes, which spoke of edits no longer shown, and does not emit designChanged.
void Workbench::ShowDesignValues() {
    for (int row = 0; row < 6; ++row) {
        // Without the blocker, setValue would emit valueChanged, and ValueEdited would write the
        // box's rounded value back into the document as if the weaver had typed it.
        const QSignalBlocker quiet(m_values[row]);
        m_values[row]->setValue(NumberOf(FieldOf(Design(), kValueFields[row].field)));
        ShowReason(*m_valueReasons[row], std::nullopt);
    }
    FillSegmentRows(SegmentsOf(Design()));
    ShowReason(*m_segmentReason, std::nullopt);
    m_segmentNote->clear();
    ShowPictures();
}

void Workbench::ShowPictures() {
    m_view->Show(Design(), m_document.Prepared());
    // Tells a later CompleteTabs that its new pages must be filled at once.
    m_picturesShown = true;
    if (m_variations) {
        m_variations->Show(Design());
        m_finder->Show(Design());
    }
}

void Workbench::SetSaveStatus(const QString& text) {
    m_saveStatus->setText(text);
}

// A refused value stays in its box with the reason under it, so that it can be corrected. The
// pictures then keep the last accepted design, and designChanged is not emitted. An accepted value
// hides any earlier reason.
void Workbench::ValueEdited(int row) {
    const auto refusal = m_document.ChangeValue(kValueFields[row].field, m_values[row]->value());
    ShowReason(*m_valueReasons[row], refusal);
    if (refusal)
        return;
    ShowPictures();
    emit designChanged();
}

// Makes all the rows anew instead of patching them, because a row's number is fixed in its
// captions, its tooltips and the lambdas of its controls.
void Workbench::FillSegmentRows(const std::vector<SegmentEdit>& segments) {
    // Deleted once the signal that may have led here is done with them.
    for (QWidget* widget : m_rowWidgets) {
        // Deletion waits for the event loop, so the old widgets are hidden and taken out of the
        // grid now, or they would lie under the new ones until then.
        widget->hide();
        m_segmentGrid->removeWidget(widget);
        widget->deleteLater();
    }
    // The three lists are emptied together: m_sizes and m_colors are indexed by row and must match
    // the rows on the screen.
    m_rowWidgets.clear();
    m_sizes.clear();
    m_colors.clear();
    QWidget* previous = m_values.back();
    for (int row = 0; row < static_cast<int>(segments.size()); ++row) {
        const QString number = QString::number(row + 1);
        auto* label = new QLabel(number, m_segmentRows);
        auto* size = new NumberBox(0, 100, 1, m_segmentRows);
        // Set before valueChanged is connected below, so that filling a row does not count as an
        // edit.
        size->setValue(segments[row].size);
        // The box shows a few decimals; the size is the design's own until the weaver changes
        // it, so that a change elsewhere never rounds it.
        size->setProperty(kExactSize, segments[row].size);
        size->setAccessibleName(QStringLiteral("Edit size of segment ") + number);
        size->setToolTip(QStringLiteral("Segment %1's share of the repeat, in percent: its "
                                        "neighbour takes the difference, so that the sizes "
                                        "stay 100 in all")
                             .arg(number));
        label->setBuddy(size);
        connect(size, &QDoubleSpinBox::valueChanged, this,
                [this, row](double value) { SizeEdited(row, value); });

        auto* color = new QToolButton(m_segmentRows);
        color->setAccessibleName(QStringLiteral("Choose color of segment ") + number);
        color->setToolTip(QStringLiteral("Segment %1's color: choose it from the palette with "
                                         "the pointer or the arrows and Return")
                              .arg(number));
        color->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        color->setFocusPolicy(Qt::StrongFocus);
        color->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        ShowColor(*color, segments[row].color);
        connect(color, &QToolButton::clicked, this, [this, row] { ChooseColor(row); });

        m_segmentGrid->addWidget(label, row + 1, 0);
        m_segmentGrid->addWidget(size, row + 1, 1);
        m_segmentGrid->addWidget(color, row + 1, 2);
        QToolButton* rearrange = RowMenuButton(row, static_cast<int>(segments.size()));
        m_segmentGrid->addWidget(rearrange, row + 1, 3);
        m_rowWidgets.insert(m_rowWidgets.end(), {label, size, color, rearrange});
        m_sizes.push_back(size);
        m_colors.push_back(color);
        // Tab goes from the values through each segment's size and color to the buttons below.
        QWidget::setTabOrder(previous, size);
        QWidget::setTabOrder(size, color);
        QWidget::setTabOrder(color, rearrange);
        // The tab chain grows row by row, starting at the last value box. With no segments it goes
        // straight from that box to Add segment.
        previous = rearrange;
    }
    QWidget::setTabOrder(previous, m_add);
    QWidget::setTabOrder(m_add, m_remove);
    QWidget::setTabOrder(m_remove, m_view);
    // Setting the order up to the rug view again may part it from the variations, so that link is
    // renewed here if the tab has been built.
    if (m_variations)
        QWidget::setTabOrder(m_view, m_variations);
    m_add->setEnabled(segments.size() < kMostSegmentRows);
    // One segment must remain. The menus of the rows keep the same two limits.
    m_remove->setEnabled(segments.size() > 1);
    ShowTotal();
}

// Reads the properties and not the boxes or captions, because those are rounded for display. A
// size of 100/3 comes back in full, however few decimals its box shows.
std::vector<SegmentEdit> Workbench::SegmentsShown() const {
    std::vector<SegmentEdit> segments;
    for (std::size_t row = 0; row < m_sizes.size(); ++row)
        segments.push_back({m_sizes[row]->property(kExactSize).toDouble(),
                            m_colors[row]->property("color").toDouble()});
    return segments;
}

// Twelve significant digits hide the noise of binary fractions: 0.1 and 0.2 add up to slightly
// more than 0.3, but are shown as 0.3.
void Workbench::ShowTotal() {
    double total = 0;
    for (const SegmentEdit& segment : SegmentsShown())
        total = total + segment.size;
    m_total->setText(QStringLiteral("Total: ") + locale().toString(total, 'g', 12) +
                     QStringLiteral(" %"));
    // A screen reader says the total, not only that there is one.
    m_total->setAccessibleDescription(m_total->text());
}

// Runs for a change by the weaver only, since filling a row and adjusting a neighbour raise no
// signal here.
void Workbench::SizeEdited(int row, double value) {
    const auto at = static_cast<std::size_t>(row);
    // The typed value becomes the exact size first, since SegmentsShown reads the property both
    // for the nudge and for the document.
    m_sizes[at]->setProperty(kExactSize, value);
    // The neighbour takes the difference, so that a nudge keeps the total at 100.
    const auto nudge = NudgeSegment(SegmentsShown(), at, value);
    if (nudge) {
        NumberBox& neighbour = *m_sizes[nudge->neighbour];
        const double size = nudge->segments[nudge->neighbour].size;
        // Without the blocker the neighbour's box would call this method for itself and start a
        // nudge of its own.
        const QSignalBlocker quiet(&neighbour);
        neighbour.setValue(size);
        // The exact size is written as well, because the box may have rounded the one it was
        // given.
        neighbour.setProperty(kExactSize, size);
    }
    // Neighbours are indexed from 0 but named from 1, so index 1 is called Segment 2. Without a
    // nudge the note is emptied, so that it does not speak of an earlier edit.
    m_segmentNote->setText(
        nudge ? QStringLiteral("Segment %1 took the difference: now %2 %")
                    .arg(nudge->neighbour + 1)
                    .arg(locale().toString(nudge->segments[nudge->neighbour].size, 'g', 12))
              : QString());
    m_segmentNote->setAccessibleDescription(m_segmentNote->text());
    SegmentsEdited();
}

// The common end of each segment change. The controls must already hold the new state, for it is
// read from them here. The total follows them even when the document refuses the change.
void Workbench::SegmentsEdited(DesignDocument::SegmentGesture gesture) {
    ShowTotal();
    const auto refusal = m_document.ChangeSegments(SegmentsShown(), gesture);
    ShowReason(*m_segmentReason, refusal);
    if (refusal)
        return;
    // Where a recolor took a segment's fabric along, or could not, it is said under the segments.
    if (const std::string& note = m_document.SegmentNote(); !note.empty()) {
        m_segmentNote->setText(QString::fromStdString(note));
        m_segmentNote->setAccessibleDescription(m_segmentNote->text());
    }
    ShowPictures();
    emit designChanged();
}

void Workbench::AddSegment() {
    // With no rows the subtraction wraps round to a huge index, which Rearrange never uses because
    // it returns first when m_sizes is empty.
    Rearrange(m_sizes.size() - 1, SegmentMove::InsertAfter);
}

void Workbench::RemoveSegment() {
    Rearrange(m_sizes.size() - 1, SegmentMove::Remove);
}

void Workbench::Rearrange(std::size_t row, SegmentMove move) {
    if (m_sizes.empty())
        return;
    // Works on a copy of the rows. No result means the move cannot be made, and then neither the
    // rows nor the document change.
    const auto segments = RearrangeSegments(SegmentsShown(), row, move);
    if (!segments)
        return;
    // The rows are rebuilt before the document is told, because SegmentsEdited collects the
    // segments from the widgets and would otherwise send the old arrangement.
    FillSegmentRows(*segments);
    SegmentsEdited(DesignDocument::SegmentGesture::Step);
}

// Builds the menu for one row out of count, with row counted from 0. Moves that make no sense for
// that row are disabled but stay listed, so the menu looks alike in each row.
QToolButton* Workbench::RowMenuButton(int row, int count) {
    const QString number = QString::number(row + 1);
    auto* button = new QToolButton(m_segmentRows);
    button->setText(QStringLiteral("\u22EF"));
    button->setAccessibleName(QStringLiteral("Rearrange segment ") + number);
    button->setToolTip(QStringLiteral("Insert a segment after segment ") + number +
                       QStringLiteral(", remove it, or move it up or down"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::StrongFocus);
    // The button is the menu's parent, since setMenu takes no ownership. The menu thus goes when
    // its row is deleted.
    auto* menu = new QMenu(button);
    const auto at = static_cast<std::size_t>(row);
    const auto add = [this, menu, at](const QString& caption, SegmentMove move, bool enabled) {
        QAction* action = menu->addAction(caption);
        action->setEnabled(enabled);
        // Queued: the rows, this button among them, are made anew by the change.
        connect(
            action, &QAction::triggered, this, [this, at, move] { Rearrange(at, move); },
            Qt::QueuedConnection);
    };
    add(QStringLiteral("Insert a segment after it"), SegmentMove::InsertAfter,
        count < static_cast<int>(kMostSegmentRows));
    add(QStringLiteral("Remove it"), SegmentMove::Remove, count > 1);
    add(QStringLiteral("Move up"), SegmentMove::Up, row > 0);
    // With three rows, row 2 is the last: 2 + 1 is not below 3, so it cannot move down.
    add(QStringLiteral("Move down"), SegmentMove::Down, row + 1 < count);
    button->setMenu(menu);
    return button;
}

// The swatch and the number show the color rounded, with halves going to the even entry: 2.5 shows
// as 2 and 3.5 as 4. The property keeps the unrounded value, so that merely showing a color does
// not alter the design.
void Workbench::ShowColor(QToolButton& button, double color) {
    const int number = static_cast<int>(RoundHalfEven(color));
    QPixmap swatch(20, 14);
    swatch.fill(ToQColor(PaletteEntryColor(Design(), number)));
    button.setIcon(QIcon(swatch));
    button.setText(QString::number(number));
    button.setProperty("color", color);
}

void Workbench::ChooseColor(int row) {
    QToolButton* button = m_colors[static_cast<std::size_t>(row)];
    // A popup window of its own, so that a screen reader finds the palette and the keyboard
    // moves in it; Escape leaves the color as it was.
    QDialog popup(this, Qt::Popup);
    popup.setAccessibleName(button->accessibleName());
    auto* layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(2, 2, 2, 2);
    // The chart marks a whole entry, so the color is rounded just as ShowColor does and the marked
    // entry matches the number on the button.
    const int current = static_cast<int>(RoundHalfEven(button->property("color").toDouble()));
    auto* grid = new ColorChart(Design(), current, &popup);
    layout->addWidget(grid);
    connect(grid, &ColorChart::chosen, &popup, [this, button, &popup](int c) {
        // Stores the choice in the button's property first, which is where SegmentsEdited finds
        // it. Choosing an entry replaces an unrounded color with a whole number.
        ShowColor(*button, c);
        popup.accept();
        SegmentsEdited(DesignDocument::SegmentGesture::Step);
    });
    // Wholly on the screen, above the button when there is no room below it: placed once
    // shown, when its frame is known.
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    popup.show();
    if (const QScreen* screen = button->screen())
        popup.move(PopupPlace(anchor, popup.frameGeometry().size(), screen->availableGeometry()));
    // The rows may have been made anew by the change.
    const QPointer<QToolButton> back = button;
    // Blocks until a color is chosen or the popup is dismissed. The popup lives on the stack, so
    // it and its chart are gone once this method returns.
    popup.exec();
    if (back)
        back->setFocus(Qt::PopupFocusReason);
}
