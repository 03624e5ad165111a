/*
 * Lays the palette out as a grid of numbered buttons and turns clicks and keys into the `chosen`
 * signal. Keys arrive by two ways, the filter installed on the swatches and the chart's own
 * keyPressEvent, and both end in Move. Move starts from the swatch that has the focus and either
 * emits its color or shifts the focus. Colors count from 1, while the swatch array and the grid
 * count from 0.
 */
#include "colorchart.h"

#include "model/palette.h"
#include "output/qtdrawing.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace {

constexpr int kColumns = 8;
// Must equal the size of m_swatches and be a multiple of kColumns, or Up and Down would leave
// their column when they wrap.
constexpr int kColors = 64;

} // namespace

ColorChart::ColorChart(const RugDesign& design, int current, QWidget* parent)
    : QWidget(parent), m_current(current >= 1 && current <= kColors ? current : 1) {
    setAccessibleName(QStringLiteral("Palette"));
    auto* layout = new QGridLayout(this);
    layout->setSpacing(1);
    for (int c = 1; c <= kColors; ++c) {
        auto* choice = new QToolButton(this);
        const QColor color = ToQColor(PaletteEntryColor(design, c));
        choice->setText(QString::number(c));
        choice->setAccessibleName(QStringLiteral("Color ") + QString::number(c));
        choice->setAccessibleDescription(color.name());
        choice->setObjectName(QStringLiteral("ChartColor%1").arg(c));
        choice->setFixedSize(34, 26);
        choice->setFocusPolicy(Qt::StrongFocus);
        // Flat, with no bevel of the style's blended into it: the swatch is the palette's color
        // exactly, which is what the weaver compares a fabric with.
        choice->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %1; }"
                           "QToolButton:hover, QToolButton:focus { border: 2px solid %2; }")
                .arg(color.name(),
                     color.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
        connect(choice, &QToolButton::clicked, this, [this, c] { emit chosen(c); });
        // Color 10 goes to row (10 - 1) / 8 = 1, column (10 - 1) % 8 = 1.
        layout->addWidget(choice, (c - 1) / kColumns, (c - 1) % kColumns);
        // The arrows move in the grid, not along the tab order as a button would take them.
        choice->installEventFilter(this);
        m_swatches[static_cast<std::size_t>(c - 1)] = choice;
    }
}

// The focus is asked first, because a click or Tab moves it without touching m_current; m_current
// answers only while no swatch has the focus.
int ColorChart::Focused() const {
    for (int c = 1; c <= kColors; ++c)
        if (m_swatches[static_cast<std::size_t>(c - 1)]->hasFocus())
            return c;
    return m_current;
}

void ColorChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_swatches[static_cast<std::size_t>(m_current - 1)]->setFocus(Qt::OtherFocusReason);
}

bool ColorChart::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // False lets the press go on to the button, which is how Space still clicks it.
    return Move(*static_cast<QKeyEvent*>(event));
}

void ColorChart::keyPressEvent(QKeyEvent* event) {
    if (!Move(*event))
        QWidget::keyPressEvent(event);
}

// Left and Right wrap within the row: from color 9 (at 8, row 1, column 0) Left gives 8 + 7 = 15,
// color 16. Up and Down wrap within the column: from color 4 (at 3) Up gives (3 + 64 - 8) % 64 =
// 59, color 60.
bool ColorChart::Move(const QKeyEvent& event) {
    const int at = Focused() - 1;
    const int row = at / kColumns;
    const int column = at % kColumns;
    int next = at;
    switch (event.key()) {
    case Qt::Key_Left:
        next = row * kColumns + (column + kColumns - 1) % kColumns;
        break;
    case Qt::Key_Right:
        next = row * kColumns + (column + 1) % kColumns;
        break;
    case Qt::Key_Up:
        next = (at + kColors - kColumns) % kColors;
        break;
    case Qt::Key_Down:
        next = (at + kColumns) % kColors;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = kColors - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit chosen(at + 1);
        return true;
    default:
        return false;
    }
    m_current = next + 1;
    m_swatches[static_cast<std::size_t>(next)]->setFocus(Qt::OtherFocusReason);
    return true;
}
