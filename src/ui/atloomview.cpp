#include "atloomview.h"

#include "model/loomprogress.h"
#include "output/qtdrawing.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A checkpoint every so many picks: where to measure the work against the plan.
constexpr long kCheckpointPicks = 12;

QString Inches(double value) {
    return QString::number(std::round(value * 100) / 100, 'g', 6) + QStringLiteral(" in");
}

QFont Large(int points, bool bold = false) {
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

// The pick drawn across the rug's width, each stretch in its color.
class PickStrip final : public QWidget {
public:
    explicit PickStrip(QWidget* parent) : QWidget(parent) {
        setMinimumHeight(90);
        setAccessibleName(QStringLiteral("The pick across the rug"));
    }
    void Show(const PickLine* line, double width) {
        m_line = line;
        m_width = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_line || m_width <= 0)
            return;
        const double scale = (width() - 20) / m_width;
        for (const PickStretch& stretch : m_line->stretches) {
            const QRectF box(10 + stretch.from * scale, 10, (stretch.to - stretch.from) * scale,
                             height() - 20);
            painter.fillRect(box, ToQColor(stretch.color));
            painter.setPen(Qt::black);
            painter.drawRect(box);
        }
    }

private:
    const PickLine* m_line = nullptr;
    double m_width = 0;
};

AtLoomView::AtLoomView(RugDesign design, std::filesystem::path designFile, QWidget* parent)
    : QDialog(parent), m_designFile(std::move(designFile)) {
    setWindowTitle(QStringLiteral("At the loom"));
    setObjectName(QStringLiteral("AtTheLoom"));
    setStyleSheet(QStringLiteral("QDialog, QLabel { background: white; color: black; }"));
    std::string fault;
    if (auto lines = ListPicks(design, 1, std::numeric_limits<long>::max(), fault))
        m_lines = std::move(*lines);
    m_picksPerInch = std::max(1e-9, design.PicksPerInch.ToNumber().value_or(1));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setFont(Large(28, true));
    m_strip = new PickStrip(this);
    m_measures = new QLabel(this);
    m_measures->setFont(Large(20));
    m_measures->setWordWrap(true);
    m_progress = new QLabel(this);
    m_progress->setFont(Large(18));
    m_note = new QLabel(this);
    m_note->setFont(Large(12));
    m_note->setWordWrap(true);
    for (QWidget* part : std::initializer_list<QWidget*>{m_title, m_strip, m_measures, m_progress})
        layout->addWidget(part);
    layout->addStretch(1);
    layout->addWidget(m_note);
    m_title->setAccessibleName(QStringLiteral("Pick under way"));
    m_measures->setAccessibleName(QStringLiteral("Where the colors are"));
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    resize(900, 600);

    if (m_lines.empty()) {
        m_title->setText(QStringLiteral("Nothing to weave"));
        m_measures->setText(QString::fromStdString(fault));
        return;
    }
    long pick = 1;
    if (auto error = ReadProgress(pick, ProgressFileFor(m_designFile)))
        m_note->setText(QString::fromStdString(error->Describe()) +
                        QStringLiteral(" Starting at the first pick."));
    m_pick = std::clamp(pick, 1L, PickCount());
    ShowPick();
}

void AtLoomView::GoTo(long pick) {
    if (m_lines.empty())
        return;
    m_pick = std::clamp(pick, 1L, PickCount());
    ShowPick();
    if (auto error = WriteProgress(m_pick, ProgressFileFor(m_designFile)))
        m_note->setText(QString::fromStdString(error->Describe()));
}

void AtLoomView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_PageDown:
        GoTo(m_pick + 1);
        return;
    case Qt::Key_Backspace:
        if (!m_typed.isEmpty()) {
            m_typed.chop(1);
            ShowPick();
            return;
        }
        GoTo(m_pick - 1);
        return;
    case Qt::Key_PageUp:
        GoTo(m_pick - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_typed.isEmpty())
            GoTo(m_typed.toLong());
        m_typed.clear();
        ShowPick();
        return;
    case Qt::Key_F11:
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return;
    default:
        break;
    }
    if (event->text().size() == 1 && event->text().at(0).isDigit() && m_typed.size() < 9) {
        m_typed += event->text();
        ShowPick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AtLoomView::ShowPick() {
    // A design that cannot be drawn has no picks: its reason stays shown.
    if (m_lines.empty())
        return;
    const PickLine& line = m_lines[static_cast<std::size_t>(m_pick - 1)];
    double width = 0;
    for (const PickStretch& stretch : line.stretches)
        width = std::max(width, stretch.to);
    m_title->setText(QStringLiteral("Pick %1 of %2, %3")
                         .arg(m_pick)
                         .arg(PickCount())
                         .arg(line.rightward ? QStringLiteral("left to right \u2192")
                                             : QStringLiteral("\u2190 right to left")));
    m_strip->Show(&line, width);
    QStringList measures;
    for (const PickStretch& stretch : line.stretches)
        measures << QStringLiteral("color %1: %2 to %3")
                        .arg(stretch.colorNumber > 0
                                 ? QString::number(stretch.colorNumber)
                                 : QString::fromStdString(RgbText(stretch.color)))
                        .arg(Inches(stretch.from), Inches(stretch.to));
    m_measures->setText(measures.join(QStringLiteral("; ")));
    const long checkpoint = (m_pick / kCheckpointPicks + 1) * kCheckpointPicks;
    m_progress->setText(QStringLiteral("%1 woven, %2%; next checkpoint at pick %3 (%4 woven)%5")
                            .arg(Inches((m_pick - 1) / m_picksPerInch))
                            .arg(qRound(100.0 * (m_pick - 1) / PickCount()))
                            .arg(std::min(checkpoint, PickCount()))
                            .arg(Inches(std::min(checkpoint, PickCount()) / m_picksPerInch))
                            .arg(m_typed.isEmpty()
                                     ? QString()
                                     : QStringLiteral("; go to pick %1 (Return)").arg(m_typed)));
}
