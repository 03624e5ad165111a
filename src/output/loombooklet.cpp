#include "loombooklet.h"

#include "engine/loom/bookletwords.h"
#include "qtdrawing.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>
#include <memory>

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
    Flow(QPagedPaintDevice& pages, QPainter& painter)
        : m_pdf(pages), m_painter(painter),
          m_page(pages.pageLayout().paintRectPixels(pages.logicalDpiX())) {}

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
        const auto layout = LaidOut(text, font, Width());
        // A paragraph that fits a page is kept whole on one; only a longer one is split.
        const double whole = layout->boundingRect().height();
        if (whole <= Height() - RunningHeadHeight() && MakeRoom(whole))
            WriteRunningHead();
        m_painter.setPen(Qt::black);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (MakeRoom(line.height()))
                WriteRunningHead();
            // A line is drawn at its own place in the paragraph: that place taken off.
            line.draw(&m_painter, QPointF(0, m_y - line.y()));
            m_y += line.height();
        }
        m_y += spaceAfter * LineHeight(font);
    }

    // A pen `points` of a point wide on the page, whatever its resolution.
    QPen Pen(double points, const QColor& color = Qt::black) const {
        return QPen(color, points * m_pdf.logicalDpiX() / 72.0);
    }

    // The table the next rows belong to: its columns' shares of the page's width and its heading
    // row, written again at the top of each page the table goes on to. None for no table.
    void SetTable(std::vector<double> shares, const QStringList& heading) {
        m_shares = std::move(shares);
        m_heading = LaidRow(heading, Font(kBodyPoints, true));
    }

    // A row of the table, each cell's text wrapped in its column; false when the row is taller
    // than a page, and nothing is written.
    // `keepWith` more is kept on its page after it: what must not stand alone on the next.
    bool Row(const QStringList& cells, const QFont& font, double keepWith = 0) {
        const Laid row = LaidRow(cells, font);
        const double room = Height() - RunningHeadHeight() - m_heading.height;
        if (row.height > room)
            return false;
        if (MakeRoom(std::min(row.height + keepWith, room))) {
            WriteRunningHead();
            WriteRow(m_heading);
        }
        WriteRow(row);
        return true;
    }

    void TableHeading() { WriteRow(m_heading); }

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
        m_painter.setPen(Qt::black);
        m_painter.drawText(QRectF(0, m_y, Width(), LineHeight(font)), Qt::TextSingleLine,
                           m_runningHead);
        m_y += RunningHeadHeight();
    }

    double RunningHeadHeight() const {
        return m_runningHead.isEmpty() ? 0 : 1.2 * LineHeight(Font(kHeadingPoints, true));
    }

private:
    // Text laid out in lines `width` wide, each `indent` in from the left, one under another.
    std::unique_ptr<QTextLayout> LaidOut(const QString& text, const QFont& font, double width,
                                         double indent = 0) {
        auto layout = std::make_unique<QTextLayout>(text, font, &m_pdf);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        double y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(std::max(1.0, width - 2 * indent));
            line.setPosition(QPointF(indent, y));
            y += line.height();
        }
        layout->endLayout();
        return layout;
    }

    double Padding() const { return m_pdf.logicalDpiX() / 25.0; }

    // A table's row laid out once: its cells, each in its column with the column's padding, and
    // its height.
    struct Laid {
        std::vector<std::unique_ptr<QTextLayout>> cells;
        double height = 0;
    };

    Laid LaidRow(const QStringList& cells, const QFont& font) {
        Laid row;
        for (int c = 0; c < cells.size() && c < static_cast<int>(m_shares.size()); ++c) {
            row.cells.push_back(LaidOut(
                cells[c], font, m_shares[static_cast<std::size_t>(c)] * Width(), Padding()));
            row.height = std::max(row.height, row.cells.back()->boundingRect().height());
        }
        row.height += Padding();
        return row;
    }

    void WriteRow(const Laid& row) {
        double x = 0;
        m_painter.setPen(Qt::black);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            row.cells[c]->draw(&m_painter, QPointF(x, m_y));
            x += m_shares[c] * Width();
        }
        m_y += row.height;
        m_painter.setPen(Pen(0.5, Qt::gray));
        m_painter.drawLine(QPointF(0, m_y), QPointF(Width(), m_y));
        m_y += Padding() / 2;
    }

    QPagedPaintDevice& m_pdf;
    QPainter& m_painter;
    QRect m_page;
    double m_y = 0;
    bool m_failed = false;
    QString m_runningHead;
    std::vector<double> m_shares;
    Laid m_heading;
};

// Labels of a picture's scale: every `step` of them, the step the least of 1, 2, 5, 10, 20...
// whose labels stand `least` apart at `each` between two.
int LabelStep(double each, double least) {
    for (int step = 1;; step *= 10)
        for (int times : {1, 2, 5})
            if (each * step * times >= least || step > 100000)
                return step * times;
}

// The picks drawn to scale across the rug, the first at the bottom as the cloth grows up the
// loom, each stretch in its color; the picks numbered down the left, and a ruler under them in
// the plan's units, from the left selvedge, so that the picture is measured as the cloth is.
void DrawPicks(QPainter& painter, Flow& flow, const std::vector<PickLine>& picks,
               const WeavingInstructions& instructions, PlanUnits units) {
    const QFont small = Font(9);
    const QFontMetricsF metrics(small, painter.device());
    const double gutter = std::max(metrics.horizontalAdvance(QString::number(picks.back().number)),
                                   metrics.horizontalAdvance(QStringLiteral("cm"))) +
                          metrics.height() / 2;
    const double rulerHeight = 1.6 * metrics.height();
    const double woven = static_cast<double>(picks.size()) * instructions.pickHeight;
    const double scale = std::min((flow.Width() - 2 * gutter) / instructions.rugWidth,
                                  kMostPictureShare * flow.Height() / woven);
    const double height = woven * scale;
    if (flow.MakeRoom(height + rulerHeight))
        flow.WriteRunningHead();
    const double top = flow.Y();
    const double bottom = top + height;
    const double pick = instructions.pickHeight * scale;
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const double lower = bottom - static_cast<double>(i) * pick;
        for (const PickStretch& stretch : picks[i].stretches)
            painter.fillRect(QRectF(gutter + stretch.from * scale, lower - pick,
                                    (stretch.to - stretch.from) * scale, pick),
                             ToQColor(stretch.color));
    }
    painter.setPen(flow.Pen(0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(gutter, top, instructions.rugWidth * scale, height));

    // The picks' numbers, as many as stand clear of each other, the first and last always.
    painter.setFont(small);
    const int every = LabelStep(pick, metrics.height());
    double clear = bottom + metrics.height(); // where the last number written ends, upward
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const long number = picks[i].number;
        const double middle = bottom - (static_cast<double>(i) + 0.5) * pick;
        const bool wanted = i == 0 || number % every == 0 || i + 1 == picks.size();
        if (!wanted || middle > clear - metrics.height())
            continue;
        clear = middle;
        painter.drawText(QRectF(0, middle - metrics.height() / 2, gutter - metrics.height() / 4,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
    }

    // The ruler: a tick at every inch or centimeter where they stand apart, a number where it
    // has room.
    const double unit = InUnits(1, units) == 1 ? 1 : 1 / InUnits(1, units);
    const double each = unit * scale;
    const int labelled = LabelStep(each, 3 * metrics.horizontalAdvance(QStringLiteral("00")));
    const double tick = metrics.height() / 3;
    painter.drawLine(QPointF(gutter, bottom),
                     QPointF(gutter + instructions.rugWidth * scale, bottom));
    for (int k = 0; k * unit <= instructions.rugWidth + 1e-9; ++k) {
        const bool named = k % labelled == 0;
        if (!named && each < tick)
            continue;
        const double x = gutter + k * unit * scale;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + (named ? tick : tick / 2)));
        if (named)
            painter.drawText(QRectF(x - gutter, bottom + tick, 2 * gutter, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
    }
    painter.drawText(QRectF(0, bottom + tick, gutter - metrics.height() / 2, metrics.height()),
                     Qt::AlignRight | Qt::AlignTop,
                     QString::fromLatin1(units == PlanUnits::Inches ? "in" : "cm"));
    flow.Down(height + rulerHeight + flow.LineHeight(Font(kBodyPoints)) / 2);
}

void WriteOpening(Flow& flow, const WeavingInstructions& instructions,
                  const BookletOptions& options) {
    const std::vector<std::string> opening =
        BookletOpening(instructions, options.title, options.every, options.units);
    flow.Paragraph(Text(opening.front()), Font(24, true));
    for (std::size_t i = 1; i < opening.size(); ++i)
        flow.Paragraph(Text(opening[i]), Font(kBodyPoints));
}

void WriteStretch(QPainter& painter, Flow& flow, const WeavingInstructions& instructions,
                  const BookletOptions& options, std::size_t first, std::size_t last,
                  const DrawingStop* stop) {
    const BookletPart part =
        BookletPartOf(instructions, first, last, options.units, options.fabrics);
    const std::vector<PickLine> picks(instructions.picks.begin() + static_cast<long>(first),
                                      instructions.picks.begin() + static_cast<long>(last) + 1);
    const QString heading = Text(part.heading);
    flow.SetRunningHead({});
    flow.Paragraph(heading, Font(kHeadingPoints, true), 0.2);
    flow.SetRunningHead(heading + QStringLiteral(" (continued)"));
    flow.Paragraph(Text(part.stripsReady), Font(kBodyPoints));
    DrawPicks(painter, flow, picks, instructions, options.units);
    flow.SetTable({0.1, 0.1, 0.5, 0.3},
                  {QStringLiteral("Pick"), QStringLiteral("Way"),
                   QStringLiteral("Colors from the left selvedge"), QStringLiteral("Joins")});
    flow.TableHeading();
    for (const BookletRow& row : part.rows) {
        if (stop) {
            stop->CountPick();
            if (stop->Requested())
                return;
        }
        // A pick of more stretches than a page holds is told as a paragraph that goes on over
        // the pages it needs. A checkpoint stays on the page of its pick: about three lines of
        // bold type.
        const double keepWith = row.checkpoint ? 3 * flow.LineHeight(Font(kBodyPoints, true)) : 0;
        if (!flow.Row({QString::number(row.pick->number), Text(row.way), Text(row.colors),
                       Text(row.joins)},
                      Font(kBodyPoints), keepWith))
            flow.Paragraph(Text(PickParagraph(*row.pick, options.units, options.fabrics)),
                           Font(kBodyPoints));
        if (row.checkpoint)
            flow.Paragraph(Text(*row.checkpoint), Font(kBodyPoints, true));
    }
}

} // namespace

namespace {} // namespace

namespace {

// The booklet on the pages of `pages`, its paper and margins set.
std::optional<std::string> PaintBooklet(QPagedPaintDevice& pages,
                                        const WeavingInstructions& instructions,
                                        const BookletOptions& options, const DrawingStop* stop) {
    QPainter painter;
    if (!painter.begin(&pages))
        return std::string("the booklet could not be begun");
    Flow flow(pages, painter);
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

const QMarginsF kBookletMargins(15, 15, 15, 15);

} // namespace

std::optional<std::string> WriteLoomBooklet(QIODevice& device,
                                            const WeavingInstructions& instructions,
                                            const BookletOptions& options,
                                            const DrawingStop* stop) {
    if (auto refused = RefusedBooklet(instructions))
        return refused;
    QPdfWriter pdf(&device);
    pdf.setPageSize(options.paper);
    pdf.setPageMargins(kBookletMargins, QPageLayout::Millimeter);
    pdf.setResolution(kResolution);
    pdf.setTitle(QStringLiteral("At the loom: ") + Text(options.title));
    pdf.setCreator(QStringLiteral("Tavorin"));
    return PaintBooklet(pdf, instructions, options, stop);
}

std::optional<std::string> PrintLoomBooklet(QPrinter& printer,
                                            const WeavingInstructions& instructions,
                                            const BookletOptions& options,
                                            const DrawingStop* stop) {
    if (auto refused = RefusedBooklet(instructions))
        return refused;
    printer.setPageMargins(kBookletMargins, QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("At the loom: ") + Text(options.title));
    return PaintBooklet(printer, instructions, options, stop);
}
