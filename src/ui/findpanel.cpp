/*
 * Offers a search for designs near the current one that show a chosen look, and lays the answers
 * out as pictures to click. Find turns the fields into a question and gives the worker copies of
 * the design and settings; the worker searches and draws, and Answered, back on the window's
 * thread, ends the search and fills the grid. m_searching admits one search at a time, m_rangesSet
 * decides whether the ranges still follow the design, and the counter in m_done, shared with the
 * worker, feeds the progress bar through a timer.
 */
#include "findpanel.h"

#include "chosenwheel.h"
#include "numberbox.h"
#include "output/rugviewimage.h"
#include "twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The smallest result picture, and its shape: taller than wide, as a rug lies in the view.
constexpr QSize kLeastPicture(110, 140); // logical pixels
// Sets both the width of a picture in PictureSize and the placing of cells in ShowAnswer, so the
// two agree.
constexpr int kResultColumns = 3;

// A look as the list shows it: its words with a capital first.
QString LookCaption(PoolingLook look) {
    // The words must not be empty, since the first letter is replaced in place.
    QString words = QString::fromUtf8(LookWords(look));
    words[0] = words[0].toUpper();
    return words;
}

QString Plain(double value) {
    // Six significant digits without trailing zeros: 12.50 reads 12.5, and the sum of 0.1 and 0.2
    // reads 0.3.
    return QString::number(value, 'g', 6);
}

QString ValuesText(const FoundValues& values) {
    QStringList sizes;
    for (double size : values.sizes)
        sizes << Plain(size);
    return QStringLiteral("shwoosh %1, ratio %2, sizes %3, %4 picks per inch")
        .arg(Plain(values.shwoosh), Plain(values.ratio), sizes.join(QLatin1Char(';')),
             Plain(values.ppi));
}

} // namespace

// The range boxes are made here but not yet filled from a design; that waits for the first Show.
FindPanel::FindPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Look"), this), 0, 0);
    m_look = new QComboBox(this);
    // Entries follow the order of kPoolingLooks, because ShowRanges and Question use the list's
    // index to look up the look in that array.
    for (PoolingLook look : kPoolingLooks)
        m_look->addItem(LookCaption(look));
    m_look->setAccessibleName(QStringLiteral("Look to find"));
    m_look->setToolTip(QStringLiteral("The look the search ranks designs by"));
    // The panel scrolls: the wheel passing over the look goes on down the panel.
    WheelOnlyWhenChosen(*m_look);
    form->addWidget(m_look, 0, 1, 1, 4);

    // The row order shwoosh, ratio, picks per inch is a rule: ShowRanges and Question reach
    // m_vary, m_from and m_to by these same positions. A row added or moved here must change there
    // too.
    const struct {
        const char* caption;
        double most;
        double step;
        bool checked;
    } ranges[] = {{"Shwoosh (percent)", 1e4, 0.5, true},
                  {"Repeat ratio", 1e4, 0.01, true},
                  {"Picks per inch", 1e3, 1, false}};
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_vary[at] = new QCheckBox(QString::fromUtf8(ranges[i].caption), this);
        m_vary[at]->setChecked(ranges[i].checked);
        m_vary[at]->setToolTip(
            QStringLiteral("Let the search change this value, within the range"));
        m_from[at] = new NumberBox(-ranges[i].most, ranges[i].most, ranges[i].step, this);
        m_to[at] = new NumberBox(-ranges[i].most, ranges[i].most, ranges[i].step, this);
        m_from[at]->setAccessibleName(
            QStringLiteral("Search %1 from").arg(QString::fromUtf8(ranges[i].caption).toLower()));
        m_to[at]->setAccessibleName(
            QStringLiteral("Search %1 to").arg(QString::fromUtf8(ranges[i].caption).toLower()));
        m_from[at]->setToolTip(QStringLiteral("The lowest value tried"));
        m_to[at]->setToolTip(QStringLiteral("The highest value tried"));
        form->addWidget(m_vary[at], i + 1, 0);
        form->addWidget(m_from[at], i + 1, 1);
        form->addWidget(new QLabel(QStringLiteral("to"), this), i + 1, 2);
        form->addWidget(m_to[at], i + 1, 3);
        // A range the weaver set stays, whatever the design does next.
        for (NumberBox* box : {m_from[at], m_to[at]})
            connect(box, &QDoubleSpinBox::editingFinished, this, [this] { m_rangesSet = true; });
    }
    m_varySizes = new QCheckBox(
        QStringLiteral("Segment sizes (whole percent; count, order and colors kept)"), this);
    m_varySizes->setToolTip(
        QStringLiteral("Let the search move a few percent between neighbouring segments"));
    form->addWidget(m_varySizes, 4, 0, 1, 4);
    m_holdsOnly = new QCheckBox(QStringLiteral("Only looks that hold while strips drift"), this);
    m_holdsOnly->setToolTip(QStringLiteral(
        "Leave out designs whose look breaks when strips come out a little long or short"));
    // The box works in percent and kDriftsTried in fractions, so a last entry of 0.05 would set
    // the upper limit to 5.
    m_holds = new NumberBox(0.5, kDriftsTried.back() * 100, 0.5, this);
    m_holds->setValue(1);
    m_holds->setSuffix(QStringLiteral(" %"));
    m_holds->setAccessibleName(QStringLiteral("Only looks that hold within, percent"));
    m_holds->setToolTip(QStringLiteral("How far every strip may come out long or short"));
    form->addWidget(m_holdsOnly, 5, 0, 1, 2);
    form->addWidget(m_holds, 5, 2, 1, 2);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    m_find = new QPushButton(QStringLiteral("Find"), this);
    m_find->setToolTip(QStringLiteral("Search the ranges for designs that show the look"));
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setToolTip(QStringLiteral("End the search with what it has found"));
    m_stop->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("Search progress"));
    // A range of 0 to 1 at value 0 shows an empty bar; 0 to 0 would make Qt show a busy one.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    buttons->addWidget(m_find);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_progress, 1);
    layout->addLayout(buttons);
    m_status = new QLabel(QStringLiteral("Choose a look and what may change, then Find."), this);
    m_status->setWordWrap(true);
    m_status->setAccessibleName(QStringLiteral("Search result"));
    layout->addWidget(m_status);
    m_resultsGrid = new QGridLayout;
    layout->addLayout(m_resultsGrid);
    m_around = new QPushButton(QStringLiteral("Variations around it"), this);
    m_around->setToolTip(
        QStringLiteral("Show the variations around the design last taken from the results"));
    m_around->setEnabled(false);
    layout->addWidget(m_around, 0, Qt::AlignLeft);
    layout->addStretch(1);

    // Connected only after the list is filled: adding the first look changes the index, and at
    // that moment the range boxes ShowRanges writes to do not exist yet.
    connect(m_look, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_rangesSet)
            ShowRanges();
    });
    connect(m_find, &QPushButton::clicked, this, &FindPanel::Find);
    connect(m_stop, &QPushButton::clicked, this, &FindPanel::Stop);
    connect(m_around, &QPushButton::clicked, this, [this] {
        if (m_chosen)
            emit variationsAround(m_chosen->shwoosh, m_chosen->ratio);
    });
    // The worker only counts in an atomic and sends no signal for each design, so the bar is
    // brought up to date by looking ten times a second.
    m_poll.setInterval(100);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (m_done)
            m_progress->setValue(static_cast<int>(std::min(m_done->load(), m_work)));
    });
}

void FindPanel::Show(const RugDesign& design) {
    // A search under way has its own copy of the design, so replacing this one does not disturb
    // the worker.
    m_design = design;
    if (!m_rangesSet)
        ShowRanges();
}

void FindPanel::FollowNewDesign() {
    // A search around the design before would answer for a design no longer open: it is stopped
    // and its answer dropped.
    m_job.Stop();
    // With its answer dropped, the stopped search never reaches Answered, so the buttons, the
    // timer and m_searching have to be put back here.
    EndSearch();
    // Cleared so that the next Show fills the ranges from the new design, even where the weaver
    // had set them for the one before.
    m_rangesSet = false;
    m_chosen.reset();
    m_around->setEnabled(false);
    // An empty answer takes away the cells of the design before.
    ShowAnswer({});
    m_status->setText(QStringLiteral("Choose a look and what may change, then Find."));
}

void FindPanel::SetLook(PoolingLook look) {
    // Relies on the enum's values running in the order of kPoolingLooks, from zero.
    m_look->setCurrentIndex(static_cast<int>(look));
}

void FindPanel::SetRugStyle(RugStyle style, const LoomSettings& loom) {
    // Used by the next Find; pictures already shown are not drawn again.
    m_rugStyle = style;
    m_loom = loom;
}

// Fills the boxes with the ranges suggested for the design and look. setValue does not emit
// editingFinished, so filling them here does not count as the weaver setting a range.
void FindPanel::ShowRanges() {
    const FindQuestion around = QuestionAround(m_design, kPoolingLooks[m_look->currentIndex()]);
    const FindRange ranges[] = {around.shwoosh, around.ratio, around.ppi};
    for (std::size_t i = 0; i < 3; ++i) {
        m_from[i]->setValue(ranges[i].from);
        m_to[i]->setValue(ranges[i].to);
    }
}

FindQuestion FindPanel::Question() const {
    // Starting from the suggested question gives a value to whatever the panel has no field for;
    // the fields then overwrite their own parts.
    FindQuestion question = QuestionAround(m_design, kPoolingLooks[m_look->currentIndex()]);
    question.varyShwoosh = m_vary[0]->isChecked();
    question.varyRatio = m_vary[1]->isChecked();
    question.varyPpi = m_vary[2]->isChecked();
    question.varySizes = m_varySizes->isChecked();
    // Percent becomes a fraction, so 1 % is 0.01, and 0 stands for no demand that the look hold,
    // which Answered also tests for.
    question.holdsWithin = m_holdsOnly->isChecked() ? m_holds->value() / 100 : 0;
    FindRange* ranges[] = {&question.shwoosh, &question.ratio, &question.ppi};
    // The ends may be typed in either order: from 30 to 20 is searched as 20 to 30.
    for (std::size_t i = 0; i < 3; ++i)
        *ranges[i] = {std::min(m_from[i]->value(), m_to[i]->value()),
                      std::max(m_from[i]->value(), m_to[i]->value())};
    return question;
}

void FindPanel::Find() {
    if (m_searching)
        return;
    const FindQuestion question = Question();
    // At least 1, so that a question with no work does not give the bar a range of 0 to 0.
    m_work = std::max(1L, FindWork(m_design, question));
    // Each search gets a counter of its own: a worker dropped by FollowNewDesign may still be
    // counting, and its shared pointer keeps the old counter alive without touching this one.
    m_done = std::make_shared<std::atomic<long>>(0);
    m_stopped = false;
    m_searching = true;
    // Size and resolution are read before the worker starts, because widgets may be used only on
    // the window's thread.
    const QSize picture = PictureSize();
    const double dpi = LogicalDpi(*this);
    const double ratio = devicePixelRatioF();
    m_job.Run(
        [design = m_design, question, done = m_done, dpi, ratio, style = m_rugStyle, loom = m_loom,
         picture](const DrawingStop& stop) {
            Answer answer;
            answer.results = FindLook(design, question, &stop, done.get());
            // The pictures are drawn here too, so that the window shows them at once.
            for (const FoundDesign& found : answer.results) {
                RugDesign varied = WithValues(design, found.values);
                const PreparedRug rug = PrepareRug(varied);
                // A drawing that fails still adds a null picture, which keeps pictures and results
                // matched by index; ShowAnswer then shows that cell with text alone.
                answer.pictures.push_back(
                    DrawRugStyleImage(style, varied, rug, ThumbnailFrame(rug, picture, ratio, dpi),
                                      loom)
                        .value_or(QImage()));
            }
            // Always holds an answer, even one without results: DrawingJob::Run hands nothing back
            // for an empty optional, and the panel would then stay in its searching state.
            return std::optional<Answer>(std::move(answer));
        },
        [this](const Answer& answer) { Answered(answer); });
    // The bar counts in int, so the work is capped at 2 to the 30th, which fits a 32-bit long as
    // well.
    m_progress->setRange(0, static_cast<int>(std::min(m_work, 1L << 30)));
    m_progress->setValue(0);
    // Answered comes as a queued call on this same thread, so even a search that ends at once
    // cannot overtake these lines and leave Stop enabled.
    m_find->setEnabled(false);
    m_stop->setEnabled(true);
    m_status->setText(QStringLiteral("Searching %1 designs...").arg(m_work));
    m_poll.start();
}

void FindPanel::EndSearch() {
    m_searching = false;
    m_poll.stop();
    // Fills the bar for a stopped search too, whatever its count had reached.
    m_progress->setValue(m_progress->maximum());
    m_find->setEnabled(true);
    m_stop->setEnabled(false);
}

void FindPanel::Answered(const Answer& answer) {
    EndSearch();
    ShowAnswer(answer);
    const QString look = QString::fromUtf8(LookName(Question().look));
    // Three outcomes: nothing found, a first result too weak to show the look, or a real find. The
    // first result's score alone decides between the last two, which relies on the results coming
    // strongest first.
    if (answer.results.empty())
        m_status->setText(m_stopped ? QStringLiteral("Stopped before a design was found.")
                                    : QStringLiteral("No design in these ranges shows %1%2.")
                                          .arg(look, Question().holdsWithin > 0
                                                         ? QStringLiteral(" and holds so")
                                                         : QString()));
    else if (answer.results.front().look.score < kLookShows)
        m_status->setText(
            QStringLiteral("No design in these ranges shows %1; the nearest are below.").arg(look));
    else
        m_status->setText(
            QStringLiteral("%1%2 designs found, the strongest first; click one to take it.")
                .arg(m_stopped ? QStringLiteral("Stopped: ") : QString())
                .arg(answer.results.size()));
    // Sent once cells and status are in place, also when nothing was found, but not for a search
    // dropped by FollowNewDesign.
    emit searched();
}

QSize FindPanel::PictureSize() const {
    // Three across the pane, as large as it allows, never smaller than the least.
    const int across = std::max(kLeastPicture.width(), (width() - 60) / kResultColumns);
    // Multiplied before dividing, as these are whole numbers: a panel 540 wide gives 160 across
    // and 160 * 140 / 110 = 203 high. At 300 wide, the 80 worked out is raised to 110, giving 110
    // by 140.
    const int high = across * kLeastPicture.height() / kLeastPicture.width();
    return QSize(across, high);
}

void FindPanel::Stop() {
    if (!m_searching)
        return;
    // Noted for the wording in Answered. Finish, unlike the job's Stop, still lets the results
    // found so far come back, so m_searching stays set until they do.
    m_stopped = true;
    m_job.Finish();
}

void FindPanel::ShowAnswer(const Answer& answer) {
    // Deleted later rather than at once, since a receiver of adopted may lead back here while a
    // cell's own click is still being handled. Each old cell leaves the grid when it is destroyed.
    for (QToolButton* cell : m_cells)
        cell->deleteLater();
    m_cells.clear();
    m_results = answer.results;
    const PoolingLook look = Question().look;
    // A width that is not a number is passed on to HoldsText as 0.
    const double width = m_design.RugWidth.ToNumber().value_or(0);
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        const FoundDesign& found = m_results[i];
        auto* cell = new QToolButton(this);
        cell->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (i < answer.pictures.size() && !answer.pictures[i].isNull()) {
            const QImage& picture = answer.pictures[i];
            // The picture is in device pixels and the icon size in logical ones: 220 by 280 at a
            // ratio of 2 becomes 110 by 140.
            cell->setIconSize(picture.size() / picture.devicePixelRatio());
            cell->setIcon(QIcon(QPixmap::fromImage(picture)));
        }
        // The look in words and how far strips may drift, on lines of their own so that they
        // fit the cell.
        const QString scores =
            QStringLiteral("%1 %2\n%3")
                .arg(QString::fromUtf8(LookWords(look)).section(QLatin1Char(':'), 0, 0))
                .arg(found.look.score, 0, 'f', 2)
                .arg(QString::fromStdString(HoldsText(found, width)));
        cell->setText(QStringLiteral("%1. ").arg(i + 1) + scores);
        cell->setToolTip(ValuesText(found.values) +
                         QStringLiteral("\n%1 (%2) over %3% of the rug's length, robustness "
                                        "%4; click to take it")
                             .arg(scores)
                             .arg(QString::fromUtf8(LookWords(look)))
                             .arg(qRound(found.look.share * 100))
                             .arg(found.robustness, 0, 'f', 2));
        cell->setAccessibleName(QStringLiteral("Take found design %1, ").arg(i + 1) +
                                ValuesText(found.values));
        // Cells fill row by row: the fifth result, i = 4, goes to row 1, column 1.
        const int row = static_cast<int>(i) / kResultColumns;
        const int column = static_cast<int>(i) % kResultColumns;
        m_resultsGrid->addWidget(cell, row, column);
        // The values are captured as a copy, because m_results is replaced by the next answer.
        // m_chosen and the button are set before adopted goes out, so a receiver that calls
        // FollowNewDesign leaves them cleared.
        connect(cell, &QToolButton::clicked, this, [this, values = found.values] {
            m_chosen = values;
            m_around->setEnabled(true);
            emit adopted(values);
        });
        m_cells.push_back(cell);
    }
}
