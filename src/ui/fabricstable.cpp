/*
 * Shows a row for each color the design uses and turns what is typed there into changes of the
 * document's fabrics. Show builds the rows from the document; an edit goes from the field's signal
 * to its setter, then through ChangeWith to the document, the save message and fabricsChanged. A
 * measure that cannot be read stops at the setter and is kept in m_refusals, so it outlives a
 * rebuild of the rows. A box's object name, such as "OnHand3", is the key that joins m_boxes and
 * m_refusals. While HasFault holds, the fields are disabled and the setters do nothing.
 */
#include "fabricstable.h"

#include "engine/pages/fabriclegend.h"
#include "output/qtdrawing.h"
#include "standarddialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The colors the design uses that can have a fabric, in number order.
std::vector<int> ColorsInOrder(const RugDesign& design) {
    // Sorting makes the list comparable: FollowColorsUsed would otherwise take {3, 1} and {1, 3}
    // for different sets and rebuild the rows for nothing.
    std::vector<int> colors = ColorsUsed(design);
    std::sort(colors.begin(), colors.end());
    return colors;
}

} // namespace

// Builds only the frame; the rows appear with the first Show. They have a widget of their own, so
// Show can empty the grid without touching the two message lines under it.
FabricsTable::FabricsTable(DesignDocument& document, StandardDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_document(document), m_dialogs(dialogs) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = new QWidget(this);
    m_grid = new QGridLayout(m_rows);
    m_grid->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_rows);
    m_fault = new QLabel(this);
    m_fault->setWordWrap(true);
    m_fault->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    m_fault->hide();
    column->addWidget(m_fault);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->hide();
    column->addWidget(m_status);
}

void FabricsTable::Show() {
    // The rows go once the event in hand is over: a row's field may be the one telling of its
    // edit right now.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        // Hidden at once, because deleteLater leaves the widget alive until control is back in the
        // event loop and it would show among the new rows. The layout item belongs to the caller
        // after takeAt and is deleted here.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    // These entries point to the boxes just given up, so they must go before new ones are entered.
    m_boxes.clear();
    const auto& fault = m_document.FabricsFault();
    m_fault->setText(
        fault ? QString::fromStdString(*fault) +
                    QStringLiteral("\nMend the file, then choose Design > Read the file again.")
              : QString());
    m_fault->setVisible(fault.has_value());
    // Remembered as the set the rows stand for, which FollowColorsUsed compares with later.
    m_colors = ColorsInOrder(m_document.Design());
    m_grid->addWidget(new QLabel(QStringLiteral("Color"), m_rows), 0, 0);
    m_grid->addWidget(new QLabel(QStringLiteral("Fabric"), m_rows), 0, 1);
    // This heading spans columns 2 and 3, the color button and the Palette button beside it.
    m_grid->addWidget(new QLabel(QStringLiteral("Own color"), m_rows), 0, 2, 1, 2);
    m_grid->addWidget(new QLabel(QStringLiteral("On hand"), m_rows), 0, 4);
    m_grid->addWidget(new QLabel(QStringLiteral("Weight"), m_rows), 0, 5);
    int row = 1;
    for (const int color : m_colors) {
        const QString number = QString::number(color);
        const Fabrics& fabrics = m_document.FabricsOf();
        // A color without an entry is shown as an empty Fabric; the entry is made only when an
        // edit changes something.
        const auto found = fabrics.find(color);
        const Fabric fabric = found == fabrics.end() ? Fabric{} : found->second;

        auto* swatch = new QLabel(m_rows);
        QPixmap pixmap(20, 14);
        pixmap.fill(ToQColor(PaletteEntryColor(m_document.Design(), color)));
        swatch->setPixmap(pixmap);
        // Swatch and number share a widget, not a bare layout, because the clearing loop above
        // calls widget() on each grid item, which is null for a nested layout.
        auto* cell = new QWidget(m_rows);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->addWidget(swatch);
        cellLayout->addWidget(new QLabel(number, cell));
        m_grid->addWidget(cell, row, 0);

        auto* name = new QLineEdit(QString::fromStdString(fabric.name), m_rows);
        name->setObjectName(QStringLiteral("FabricName") + number);
        name->setAccessibleName(QStringLiteral("Fabric name of color ") + number);
        // A name longer than its field shows its beginning, whole in the tooltip.
        name->setCursorPosition(0);
        name->setToolTip(fabric.name.empty() ? name->accessibleName()
                                             : QString::fromStdString(fabric.name));
        name->setPlaceholderText(QStringLiteral("color ") + number);
        name->setEnabled(!HasFault());
        connect(name, &QLineEdit::editingFinished, this,
                [this, name, color] { Rename(color, name->text()); });
        m_grid->addWidget(name, row, 1);

        auto* own = new QToolButton(m_rows);
        own->setObjectName(QStringLiteral("OwnColor") + number);
        own->setText(fabric.ownColor ? QString::fromStdString(RgbText(*fabric.ownColor))
                                     : QStringLiteral("Choose..."));
        own->setAccessibleName(QStringLiteral("Own color of color ") + number);
        own->setToolTip(QStringLiteral("Choose the color fabric %1 really has").arg(number));
        own->setEnabled(!HasFault());
        connect(own, &QToolButton::clicked, this, [this, color] { ChooseOwnColor(color); });
        m_grid->addWidget(own, row, 2);

        auto* palette = new QToolButton(m_rows);
        palette->setObjectName(QStringLiteral("PaletteColor") + number);
        palette->setText(QStringLiteral("Palette"));
        palette->setAccessibleName(QStringLiteral("Palette color for color ") + number);
        palette->setToolTip(QStringLiteral("Draw color %1 in the palette's color").arg(number));
        // Going back to the palette means something only for a color that has its own.
        palette->setEnabled(!HasFault() && fabric.ownColor.has_value());
        connect(palette, &QToolButton::clicked, this,
                [this, color] { SetOwnColor(color, std::nullopt); });
        m_grid->addWidget(palette, row, 3);

        // A box of text the weaver types a measure in, taken when typing ends.
        const auto typed = [&](const char* name, const char* spoken, const QString& shown,
                               const QString& tip, const char* example, int column,
                               void (FabricsTable::*take)(int, const QString&)) {
            auto* box = new QLineEdit(shown, m_rows);
            box->setObjectName(QString::fromLatin1(name) + number);
            box->setAccessibleName(QString::fromLatin1(spoken) + number);
            box->setToolTip(tip);
            box->setPlaceholderText(QString::fromLatin1(example));
            box->setEnabled(!HasFault());
            // The name entered here must match what SetOnHand and SetWeight build from the color,
            // "OnHand3" or "Weight3" for color 3. With another prefix a refusal would find no box
            // and be dropped at the next Show. The usual tip is kept to be put back once a refusal
            // is over.
            m_boxes[box->objectName()] = {box, tip};
            // The connection outlives this turn of the loop, so it copies the box, the color and
            // the setter, although the lambda around it works by reference.
            connect(box, &QLineEdit::editingFinished, this,
                    [this, box, color, take] { (this->*take)(color, box->text()); });
            m_grid->addWidget(box, row, column);
        };
        typed("OnHand", "Fabric on hand of color ", QString::fromStdString(OnHandText(fabric)),
              QStringLiteral("How much of fabric %1 you have: a length in in, yd, cm or m (\"3 "
                             "yd\"), and its width after a comma if you like (\"3 yd, 44 in\"); "
                             "the cutting plan says what is short and cuts for the width")
                  .arg(number),
              "e.g. 3 yd", 4, &FabricsTable::SetOnHand);
        typed("Weight", "Fabric weight of color ",
              fabric.weight ? QString::fromStdString(fabric.weight->Text()) : QString(),
              QStringLiteral("How heavy fabric %1 is, in g/m2 or oz/yd2 (\"200 g/m2\"): the "
                             "cutting plan says what the rags weigh")
                  .arg(number),
              "e.g. 200 g/m2", 5, &FabricsTable::SetWeight);
        ++row;
    }
    // A refusal goes with the row of its color, with what was typed and refused in its box;
    // the colors gone take theirs with them.
    for (auto it = m_refusals.begin(); it != m_refusals.end();) {
        // With a refusal under "OnHand2" and color 2 no longer used, no box is found and the
        // refusal is erased; erase gives the next entry, so the loop steps on by itself only in
        // the other branch. setText does not emit editingFinished, so putting the refused text
        // back does not start another check.
        const auto box = m_boxes.find(it->first);
        if (box == m_boxes.end()) {
            it = m_refusals.erase(it);
        } else {
            box->second.box->setText(it->second.typed);
            MarkRefusal(it->first);
            ++it;
        }
    }
    ShowMessages();
}

// Rows are rebuilt only when the set of colors differs, so an edit of the design that keeps its
// colors leaves the fields, and any typing in them, alone.
void FabricsTable::FollowColorsUsed() {
    if (ColorsInOrder(m_document.Design()) != m_colors)
        Show();
}

// The refusal is stored first, since MarkRefusal and ShowMessages both read it from m_refusals. A
// second refusal of the same box replaces the first. The document keeps its last accepted value.
void FabricsTable::Refuse(const QString& box, const QString& typed, const QString& text) {
    m_refusals[box] = {text, typed};
    MarkRefusal(box);
    ShowMessages();
    // Said beside the box too, floating, so that no row moves (the line under the table may be
    // scrolled out of sight): once the focus has gone where Tab sends it, which would hide it.
    const auto found = m_boxes.find(box);
    if (found == m_boxes.end())
        return;
    // The box may be deleted by a Show before this runs; the QPointer is null then and the tooltip
    // is left out.
    QTimer::singleShot(0, this, [at = QPointer<QLineEdit>(found->second.box), text] {
        if (at && at->isVisible())
            QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), text, at);
    });
}

// Erasing comes before MarkRefusal, which takes the box's look from whether an entry is left. With
// no earlier refusal there is nothing to redraw.
void FabricsTable::Accept(const QString& box) {
    if (m_refusals.erase(box) == 0)
        return;
    MarkRefusal(box);
    ShowMessages();
}

// Works both ways: it marks the box if a refusal is stored for it and otherwise puts back its
// usual color and tip.
void FabricsTable::MarkRefusal(const QString& name) {
    const auto found = m_boxes.find(name);
    if (found == m_boxes.end())
        return;
    QLineEdit* box = found->second.box;
    const auto refusal = m_refusals.find(name);
    const bool refused = refusal != m_refusals.end();
    // A tinted ground, not a frame: the box keeps its size, so nothing moves under the pointer.
    // (A palette that sets nothing takes every color from the table again.)
    QPalette colors;
    if (refused)
        colors.setColor(QPalette::Base, QColor(255, 222, 222));
    box->setPalette(colors);
    box->setToolTip(refused ? refusal->second.text : found->second.tip);
    box->setAccessibleDescription(refused ? refusal->second.text : QString());
}

// Refusals come first and the save message last, so two refused boxes and a failed save make three
// lines. The save message is held apart from the refusals, so that mending a box does not wipe it
// out.
void FabricsTable::ShowMessages() {
    QStringList lines;
    for (const auto& [box, refusal] : m_refusals)
        lines << refusal.text;
    if (!m_saveStatus.isEmpty())
        lines << m_saveStatus;
    m_status->setText(lines.join(QLatin1Char('\n')));
    m_status->setVisible(!lines.isEmpty());
}

void FabricsTable::Rename(int color, const QString& name) {
    if (HasFault())
        return;
    // A name is one line of the fabric file: what could break the line is left out.
    std::string text;
    // simplified() has already turned tabs and line breaks into single spaces, "Red\twool" into
    // "Red wool"; the loop drops the control characters left. The cast matters where char is
    // signed: the UTF-8 bytes of an accented letter would be negative, fall below 0x20 and be
    // lost.
    for (const char c : name.simplified().toStdString())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            text += c;
    Change(color, &Fabric::name, text);
}

// With no fault the text becomes empty, so a save that succeeds clears the message of an earlier
// failure.
void FabricsTable::ShowSaveStatus() {
    const auto& fault = m_document.FabricsSaveFault();
    m_saveStatus =
        fault ? QStringLiteral("Not saved: ") + QString::fromStdString(*fault) : QString();
    ShowMessages();
}

// The edit is made on a copy and compared with the fabric as it was. A line edit can report
// editingFinished on Enter and again when it loses the focus; the second time nothing differs, so
// there is no second save or signal. fabricsChanged goes out even if saving failed, because the
// document has been given the new value.
template <typename Edit> void FabricsTable::ChangeWith(int color, Edit edit) {
    const Fabrics& fabrics = m_document.FabricsOf();
    const auto found = fabrics.find(color);
    const Fabric before = found == fabrics.end() ? Fabric{} : found->second;
    Fabric fabric = before;
    edit(fabric);
    if (fabric == before)
        return;
    m_document.ChangeFabric(color, fabric);
    ShowSaveStatus();
    emit fabricsChanged();
}

template <typename Value>
void FabricsTable::Change(int color, Value Fabric::*field, const Value& value) {
    ChangeWith(color, [&](Fabric& fabric) { fabric.*field = value; });
}

// An empty `own` removes the fabric's color, so the palette's is used again; the Palette button
// calls it that way.
void FabricsTable::SetOwnColor(int color, std::optional<Rgb> own) {
    if (HasFault())
        return;
    Change(color, &Fabric::ownColor, own);
}

void FabricsTable::SetOnHand(int color, const QString& text) {
    if (HasFault())
        return;
    const std::string typed = text.trimmed().toStdString();
    // The box takes the decimal comma of the weaver's locale, as the other boxes show it.
    const QChar point = locale().decimalPoint().at(0);
    const auto onHand = ParseOnHand(typed, point.toLatin1() ? point.toLatin1() : '.');
    const QString box = QStringLiteral("OnHand%1").arg(color);
    if (!onHand) {
        // The text goes in untrimmed, so a rebuilt box shows just what was typed. In the message
        // the color is filled in before the typed text, so a "%1" typed by the weaver is not taken
        // for a place to fill.
        Refuse(box, text,
               QStringLiteral("On hand of color %1: \"%2\" is no length; write a number and "
                              "in, yd, cm or m, as \"3 yd\", and the width after a comma if "
                              "you like, as \"3 yd, 44 in\", each from a hundredth of an "
                              "inch to 10,000 in")
                   .arg(color)
                   .arg(text.trimmed()));
        return;
    }
    // Done before the change and apart from it: if 3 yd is stored, a mistyped "3 yrd" is refused
    // and "3 yd" is typed again, ChangeWith sees no difference and returns, yet the mark must go.
    Accept(box);
    // Length and width are set in one edit, so the document gets one change and the window one
    // signal, with no moment at which a new length stands beside an old width.
    ChangeWith(color, [&](Fabric& fabric) {
        fabric.onHand = onHand->length;
        fabric.onHandWidth = onHand->width;
    });
}

void FabricsTable::SetWeight(int color, const QString& text) {
    if (HasFault())
        return;
    const std::string typed = text.trimmed().toStdString();
    const QChar point = locale().decimalPoint().at(0);
    const auto weight = ParseFabricWeight(typed, point.toLatin1() ? point.toLatin1() : '.');
    const QString box = QStringLiteral("Weight%1").arg(color);
    // An empty box is not refused; only typed text that gives no weight is.
    if (!typed.empty() && !weight) {
        Refuse(box, text,
               QStringLiteral("Weight of color %1: \"%2\" is no weight; write a number and "
                              "g/m2 or oz/yd2, as \"200 g/m2\", from 10 to 2000 g/m2")
                   .arg(color)
                   .arg(text.trimmed()));
        return;
    }
    Accept(box);
    Change(color, &Fabric::weight, weight);
}

// The dialog opens on the color the fabric is drawn in now. Closing it without a choice changes
// nothing, and a choice goes through SetOwnColor, which also checks for a fault in the file.
void FabricsTable::ChooseOwnColor(int color) {
    const auto chosen = m_dialogs.Color(QStringLiteral("Own color of fabric %1").arg(color),
                                        ToQColor(PaletteEntryColor(m_document.Design(), color)));
    if (chosen)
        SetOwnColor(color, MakeRgb(chosen->red(), chosen->green(), chosen->blue()));
}
