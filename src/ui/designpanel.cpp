/*
 * Sets the red edit buttons, two labels and a second, hidden canvas on the design's canvas, and
 * passes clicks on. The panel edits nothing itself: a click gives `m_edit` a function that takes
 * an EditorContext, and that callback is what supplies the context and runs it. One table holds
 * the buttons' places and names, and which value they edit. The click handlers keep a plain
 * pointer to the panel, so it must live as long as the buttons can be clicked.
 */
#include "designpanel.h"

#include "editors/segmentcounteditor.h"
#include "editors/valueeditors.h"
#include "persistentcanvas.h"
#include "twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// An entry needs either `field` or `edits`: without a field, `edits` is read for the name and
// tooltip. Entries without a field are connected by their index in the constructor, so the table's
// order matters.
struct ButtonPlace {
    const char* name;
    int top;
    std::optional<ValueField> field; // the value it edits, or none for the segments
    const char* edits;               // its accessible name and tooltip, for the segments
};

// The red buttons, each level with the row of the design view whose value it edits.
const ButtonPlace kButtons[9] = {
    {"Command1", 520, ValueField::RugWidth, nullptr},
    {"Command2", 820, ValueField::RugLength, nullptr},
    {"Command3", 1120, ValueField::PicksPerInch, nullptr},
    {"Command4", 1680, ValueField::StripWidth, nullptr},
    {"Command5", 2000, ValueField::RepeatRatio, nullptr},
    {"Command6", 2280, std::nullopt, "Edit number of segments"},
    {"Command7", 2600, ValueField::Shwoosh, nullptr},
    {"Command8", 3200, std::nullopt, "Edit segment sizes"},
    {"Command9", 4360, std::nullopt, "Edit color numbers"},
};

// In twips, 1440 to the inch, as are the tops above: at 96 dpi a button of 285 is 285 * 96 / 1440
// = 19 pixels wide.
constexpr int kButtonLeft = 200;
constexpr int kButtonSize = 285;

} // namespace

DesignPanel::DesignPanel(PersistentCanvas& canvas,
                         std::function<void(std::function<void(EditorContext&)>)> edit)
    : m_canvas(canvas), m_edit(std::move(edit)) {
    const double dpi = LogicalDpi(canvas);
    for (int i = 0; i < 9; ++i) {
        // The canvas is the parent, so it owns the button and deletes it.
        auto* button = new QPushButton(QStringLiteral(" "), &m_canvas);
        button->setObjectName(QString::fromLatin1(kButtons[i].name));
        button->setGeometry(TwipsRect(kButtonLeft, kButtons[i].top, kButtonSize, kButtonSize, dpi));
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: rgb(255, 0, 0); border: 1px solid rgb(128, 0, 0); }"
            "QPushButton:focus { border: 2px solid black; }"
            "QPushButton:pressed { background-color: rgb(192, 0, 0); }"));
        button->setFocusPolicy(Qt::StrongFocus);
        const QString edits = kButtons[i].field
                                  ? QString::fromStdString(EditName(*kButtons[i].field))
                                  : QString::fromLatin1(kButtons[i].edits);
        button->setAccessibleName(edits);
        button->setToolTip(edits);
        m_buttons[i] = button;
    }
    // setTabOrder links one pair at a time, so the chain is built from the top button down.
    for (int i = 1; i < 9; ++i)
        QWidget::setTabOrder(m_buttons[i - 1], m_buttons[i]);

    // The field is copied into the handler, as the loop's own variable is gone by the time of a
    // click.
    for (int i = 0; i < 9; ++i)
        if (const auto field = kButtons[i].field)
            QObject::connect(
                m_buttons[i], &QPushButton::clicked, &m_canvas, [this, field = *field] {
                    m_edit([field](EditorContext& context) { EditValue(context, field); });
                });
    // Indexes 5, 7 and 8 are the table's entries without a field, which the loop above passes
    // over.
    QObject::connect(m_buttons[5], &QPushButton::clicked, &m_canvas,
                     [this] { m_edit(EditSegmentCount); });
    QObject::connect(m_buttons[7], &QPushButton::clicked, &m_canvas,
                     [this] { m_edit(EditSizesAndSave); });
    QObject::connect(m_buttons[8], &QPushButton::clicked, &m_canvas,
                     [this] { m_edit(EditColorsAndSave); });

    m_label1 = new QLabel(QStringLiteral("Click a red button to edit"), &m_canvas);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(TwipsRect(2760, 240, 1215, 735, dpi));
    m_label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: white;"));
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setWordWrap(true);
    // The labels and buttons carry no font of their own: the toolkit's default fits their size.
    m_label1->setFont(QApplication::font());

    m_label2 = new QLabel(QStringLiteral(" "), &m_canvas);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(TwipsRect(5760, 4560, 3495, 735, dpi));
    m_label2->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: rgb(255, 255, 0);"));
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setWordWrap(true);
    m_label2->setFont(QApplication::font());
    m_label2->hide();

    // Starts hidden, like the second label; SetControlsVisible leaves both as they are.
    m_picture1 = new PersistentCanvas(&m_canvas);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(TwipsRect(720, 0, 3250, 3285, dpi));
    m_picture1->Surface().Clear();
    m_picture1->hide();
}

// The hint goes before the buttons do and comes back after them, so it is not left asking for a
// click on buttons already hidden.
void DesignPanel::SetControlsVisible(bool visible) {
    if (!visible)
        m_label1->hide();
    for (QPushButton* button : m_buttons)
        button->setVisible(visible);
    if (visible)
        m_label1->show();
}
