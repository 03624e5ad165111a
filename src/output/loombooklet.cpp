#include "loombooklet.h"

#include "qtdrawing.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <langinfo.h>

namespace {

constexpr int kResolution = 300;
// Large enough to read from the bench beside the loom.
constexpr int kHeadingPoints = 20;
constexpr int kBodyPoints = 14;
// The picture of a stretch takes at most this share of the page's height.
constexpr double kMostPictureShare = 0.3;

QFont Font(int points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Paragraphs and pictures laid down the pages, a new page begun where the next line or picture
// would not fit. A paragraph longer than a page (a pick of hundreds of stretches) goes on over
// the pages it needs, line by line, each new page opened by the running head.
class Flow {
public:
    Flow(QPdfWriter& pdf, QPainter& painter)
        : m_pdf(pdf), m_painter(painter), m_page(pdf.pageLayout().paintRectPixels(kResolution)) {}

    double Width() const { return m_page.width(); }
    double Height() const { return m_page.height(); }
    bool Failed() const { return m_failed; }

    void NewPage() {
        if (!m_pdf.newPage())
            m_failed = true;
        m_y = 0;
    }

    // What opens a page begun in the middle of a stretch of picks; nothing for none.
    void SetRunningHead(const QString& head) { m_runningHead = head; }

    double LineHeight(const QFont& font) const { return QFontMetricsF(font, &m_pdf).height(); }

    void Paragraph(const QString& text, const QFont& font, double spaceAfter = 0.3) {
        QTextLayout layout(text, font, &m_pdf);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(Width());
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        // A paragraph that fits a page is kept whole on one; only a longer one is split.
        double whole = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            whole += layout.lineAt(i).height();
        if (whole <= Height() - RunningHeadHeight() && MakeRoom(whole))
            WriteRunningHead();
        m_painter.setPen(Qt::black);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (MakeRoom(line.height()))
                WriteRunningHead();
            line.draw(&m_painter, QPointF(0, m_y));
            m_y += line.height();
        }
        m_y += spaceAfter * LineHeight(font);
    }

    // Room for `height` more on this page, or a new page; whether a new one was begun.
    bool MakeRoom(double height) {
        if (m_y > 0 && m_y + height > Height()) {
            NewPage();
            return true;
        }
        return false;
    }

    double Y() const { return m_y; }
    void Down(double height) { m_y += height; }

    void WriteRunningHead() {
        if (m_runningHead.isEmpty())
            return;
        const QFont font = Font(kHeadingPoints, true);
        m_painter.setFont(font);
        m_painter.drawText(QRectF(0, m_y, Width(), LineHeight(font)), Qt::TextSingleLine,
                           m_runningHead);
        m_y += RunningHeadHeight();
    }

    double RunningHeadHeight() const {
        return m_runningHead.isEmpty() ? 0 : 1.2 * LineHeight(Font(kHeadingPoints, true));
    }

private:
    QPdfWriter& m_pdf;
    QPainter& m_painter;
    QRect m_page;
    double m_y = 0;
    bool m_failed = false;
    QString m_runningHead;
};

// The picks drawn to scale across the rug, the first at the bottom as the cloth grows up the
// loom, each stretch in its color.
void DrawPicks(QPainter& painter, Flow& flow, const std::vector<PickLine>& picks,
               const LoomInstructions& instructions) {
    const double woven = static_cast<double>(picks.size()) * instructions.pickHeight;
    const double scale =
        std::min(flow.Width() / instructions.rugWidth, kMostPictureShare * flow.Height() / woven);
    const double height = woven * scale;
    if (flow.MakeRoom(height))
        flow.WriteRunningHead();
    const double bottom = flow.Y() + height;
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const double lower = bottom - static_cast<double>(i) * instructions.pickHeight * scale;
        for (const PickStretch& stretch : picks[i].stretches)
            painter.fillRect(QRectF(stretch.from * scale, lower - instructions.pickHeight * scale,
                                    (stretch.to - stretch.from) * scale,
                                    instructions.pickHeight * scale),
                             ToQColor(stretch.color));
    }
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, flow.Y(), instructions.rugWidth * scale, height));
    flow.Down(height + flow.LineHeight(Font(kBodyPoints)) / 2);
}

// The last strip a pick lays: the one it begins on, or the last sewn on in it.
int LastStripOf(const PickLine& pick) {
    int strip = pick.strip;
    for (const PickJoin& join : pick.joins)
        strip = std::max(strip, join.strip);
    return strip;
}

QString StripsToHaveReady(const LoomInstructions& instructions, int first, int last,
                          PlanUnits units) {
    QStringList strips;
    constexpr int kMostNamed = 6;
    for (int strip = first; strip <= last && strip < first + kMostNamed; ++strip)
        strips << QStringLiteral("%1 (%2)").arg(strip).arg(
            Text(PlanLength(StripToCut(instructions, strip), units)));
    if (last >= first + kMostNamed)
        strips << QStringLiteral("and on to %1").arg(last);
    return QStringLiteral("Strips to have ready: ") + strips.join(QStringLiteral(", "));
}

QString PickText(const PickLine& pick, const BookletOptions& options) {
    QString text = QStringLiteral("Pick %1, to the %2: ")
                       .arg(pick.number)
                       .arg(pick.rightward ? QStringLiteral("right") : QStringLiteral("left")) +
                   Text(StretchesText(pick, options.units, options.fabrics)) + QStringLiteral(".");
    if (!pick.joins.empty())
        text +=
            QStringLiteral(" Joins: ") + Text(JoinsText(pick, options.units)) + QStringLiteral(".");
    return text;
}

void WriteOpening(Flow& flow, const LoomInstructions& instructions, const BookletOptions& options) {
    flow.Paragraph(QStringLiteral("At the loom: ") + Text(options.title), Font(24, true));
    const int strips = LastStripOf(instructions.picks.back());
    const double growth = StripToCut(instructions, 2) - StripToCut(instructions, 1);
    flow.Paragraph(QStringLiteral("%1 picks, laid from the bottom left corner; %2 strips, the "
                                  "first cut %3 long for a %4 repeat, %5. Measures are from the "
                                  "left selvedge.")
                       .arg(instructions.picks.size())
                       .arg(strips)
                       .arg(Text(PlanLength(StripToCut(instructions, 1), options.units)))
                       .arg(Text(PlanLength(instructions.firstRepeat, options.units)))
                       .arg(growth == 0 ? QStringLiteral("the others the same")
                                        : QStringLiteral("each next one %1 longer")
                                              .arg(Text(PlanLength(growth, options.units)))),
                   Font(kBodyPoints));
    // Once, before the picks: what to do at any checkpoint whose edge is further off than it
    // may stand.
    if (std::any_of(instructions.checkpoints.begin(), instructions.checkpoints.end(),
                    [](const Checkpoint& c) { return !BackOnPlanText(c).empty(); }))
        flow.Paragraph(QStringLiteral("At a checkpoint: ") +
                           Text(BackOnPlanText(std::max(1L, options.every))),
                       Font(kBodyPoints));
    if (instructions.tolerance)
        flow.Paragraph(
            Text(ToleranceText(*instructions.tolerance, instructions.firstRepeat, options.units)),
            Font(kBodyPoints));
}

void WriteStretch(QPainter& painter, Flow& flow, const LoomInstructions& instructions,
                  const BookletOptions& options, std::size_t first, std::size_t last,
                  const DrawingStop* stop) {
    const std::vector<PickLine> picks(instructions.picks.begin() + static_cast<long>(first),
                                      instructions.picks.begin() + static_cast<long>(last) + 1);
    const QString heading =
        QStringLiteral("Picks %1 to %2").arg(picks.front().number).arg(picks.back().number);
    flow.SetRunningHead({});
    flow.Paragraph(heading, Font(kHeadingPoints, true), 0.2);
    flow.SetRunningHead(heading + QStringLiteral(" (continued)"));
    flow.Paragraph(StripsToHaveReady(instructions, picks.front().strip, LastStripOf(picks.back()),
                                     options.units),
                   Font(kBodyPoints));
    DrawPicks(painter, flow, picks, instructions);
    for (const PickLine& pick : picks) {
        if (stop) {
            stop->CountPick();
            if (stop->Requested())
                return;
        }
        flow.Paragraph(PickText(pick, options), Font(kBodyPoints));
        const auto checkpoint = std::lower_bound(
            instructions.checkpoints.begin(), instructions.checkpoints.end(), pick.number,
            [](const Checkpoint& c, long number) { return c.pick < number; });
        if (checkpoint != instructions.checkpoints.end() && checkpoint->pick == pick.number) {
            flow.Paragraph(QStringLiteral("Checkpoint ") +
                               Text(CheckpointText(*checkpoint, options.units, options.fabrics)),
                           Font(kBodyPoints, true));
        }
    }
}

} // namespace

QPageSize PaperOfSize(int widthMm, int heightMm) {
    constexpr int kLetterWidth = 216;
    constexpr int kLetterHeight = 279;
    return QPageSize(widthMm == kLetterWidth && heightMm == kLetterHeight ? QPageSize::Letter
                                                                          : QPageSize::A4);
}

QPageSize LocalePaper() {
    // The paper of the locale the user set, without changing the program's other categories.
    const char* held = std::setlocale(LC_PAPER, nullptr);
    const std::string before = held ? held : "C";
    std::setlocale(LC_PAPER, "");
    const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH));
    const auto height = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT));
    std::setlocale(LC_PAPER, before.c_str());
    return PaperOfSize(static_cast<int>(width), static_cast<int>(height));
}

std::optional<std::string> WriteLoomBooklet(QIODevice& device, const LoomInstructions& instructions,
                                            const BookletOptions& options,
                                            const DrawingStop* stop) {
    if (instructions.picks.empty())
        return std::string("the rug has no picks to weave");
    std::size_t items = 0;
    for (const PickLine& pick : instructions.picks)
        items += pick.stretches.size() + pick.joins.size();
    if (items > kMostBookletItems)
        return "the booklet would list " + std::to_string(items) +
               " stretches and joins, more than the " + std::to_string(kMostBookletItems) +
               " a booklet holds (some thousands of pages); the picks command lists them all";
    QPdfWriter pdf(&device);
    pdf.setPageSize(options.paper);
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(kResolution);
    pdf.setTitle(QStringLiteral("At the loom: ") + Text(options.title));
    pdf.setCreator(QStringLiteral("Tavorin"));
    QPainter painter;
    if (!painter.begin(&pdf))
        return std::string("the booklet could not be begun");
    Flow flow(pdf, painter);
    WriteOpening(flow, instructions, options);
    const std::size_t every = static_cast<std::size_t>(std::max(1L, options.every));
    for (std::size_t first = 0; first < instructions.picks.size(); first += every) {
        WriteStretch(painter, flow, instructions, options, first,
                     std::min(first + every, instructions.picks.size()) - 1, stop);
        if (stop && stop->Requested()) {
            painter.end();
            return std::string("stopped");
        }
        if (first + every < instructions.picks.size())
            flow.NewPage();
    }
    if (!painter.end() || flow.Failed())
        return std::string("the booklet could not be written");
    return std::nullopt;
}
