/*
 * Builds a form over the document's loom settings and keeps the two in step. An edit, whether
 * typed, picked as a color or worked out from a sample, copies the current loom, alters one field
 * and hands the copy to Change(). That passes it to the document, refills the controls through
 * Show() and emits loomChanged(). The controls hold no loom of their own, so what they show is
 * read back from the document each time.
 */
#include "loombox.h"

#include "numberbox.h"
#include "output/qtdrawing.h"
#include "standarddialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

LoomBox::LoomBox(DesignDocument& document, StandardDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_document(document), m_dialogs(dialogs) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_warp = new QToolButton(this);
    m_warp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_warp->setAccessibleName(QStringLiteral("Choose the warp's color"));
    m_warp->setToolTip(
        QStringLiteral("The warp's color, glinting between the picks in the woven look"));
    form->addRow(QStringLiteral("Warp"), m_warp);
    for (const LoomNumber& number : LoomNumbers()) {
        const std::string_view unit = number.unit;
        auto* box = new NumberBox(number.least, number.most, unit == "%" ? 0.5 : 1, this);
        if (!unit.empty())
            box->setSuffix(QStringLiteral(" ") + QString::fromLatin1(number.unit));
        const QString label = QString::fromLatin1(number.label);
        // The unit picks the wording: an entry without one is named as the warp ends per inch
        // whatever its label, and one with a unit other than % is read out as inches. A new kind
        // of entry needs its own case here.
        box->setAccessibleName(unit.empty() ? QStringLiteral("Edit warp ends per inch")
                                            : QStringLiteral("Edit ") + label.toLower() +
                                                  (unit == "%" ? QStringLiteral(", percent")
                                                               : QStringLiteral(", inches")));
        box->setToolTip(QString::fromLatin1(number.why));
        form->addRow(label, box);
        // The handler keeps a reference to the table's entry after the loop ends, so the entries
        // of LoomNumbers() must outlive this box.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, &number](double shown) {
            LoomSettings loom = m_document.Loom();
            // Undoes the scaling Show() applies: at a scale of 100, 8.5 in the box is stored as
            // 0.085.
            loom.*number.member = shown / number.scale;
            Change(loom);
        });
        m_numbers.push_back(box);
    }
    auto* sample = new QHBoxLayout;
    m_samplePicks = new NumberBox(1, 10000, 1, this);
    m_samplePicks->setDecimals(0);
    m_samplePicks->setValue(20);
    m_samplePicks->setAccessibleName(QStringLiteral("Picks of the woven sample"));
    m_samplePicks->setToolTip(QStringLiteral("How many picks the sample you wove has"));
    m_sampleUsed = new NumberBox(0, 1e6, 1, this);
    m_sampleUsed->setSuffix(QStringLiteral(" in"));
    m_sampleUsed->setAccessibleName(QStringLiteral("Strip the sample used, inches"));
    m_sampleUsed->setToolTip(
        QStringLiteral("How much strip those picks used, marked and measured"));
    auto* measure = new QPushButton(QStringLiteral("Set take-up"), this);
    measure->setAccessibleName(QStringLiteral("Set the take-up from the sample"));
    measure->setToolTip(QStringLiteral("Weave a sample, mark the strip where it starts and ends, "
                                       "measure what it used: the take-up is worked out from it"));
    sample->addWidget(m_samplePicks);
    sample->addWidget(new QLabel(QStringLiteral("picks used"), this));
    sample->addWidget(m_sampleUsed);
    sample->addWidget(measure);
    form->addRow(QStringLiteral("Sample"), sample);
    m_fault = new QLabel(this);
    m_fault->setWordWrap(true);
    m_fault->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    form->addRow(m_fault);
    connect(m_warp, &QToolButton::clicked, this, &LoomBox::ChooseWarp);
    connect(measure, &QPushButton::clicked, this, [this] {
        CalibrateFromSample(static_cast<long>(m_samplePicks->value()), m_sampleUsed->value());
    });
    // Comes last because it uses the number boxes and the fault label made above.
    Show();
}

void LoomBox::Show() {
    const LoomSettings& loom = m_document.Loom();
    QPixmap swatch(20, 14);
    swatch.fill(ToQColor(loom.warp));
    m_warp->setIcon(QIcon(swatch));
    m_warp->setText(QString::fromStdString(RgbText(loom.warp)));
    const auto& fault = m_document.LoomFault();
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        const LoomNumber& number = LoomNumbers()[i];
        // Without this, setValue() would fire the valueChanged handler, which would write the
        // shown value back through Change() and call Show() again from inside the loop.
        const QSignalBlocker quiet(m_numbers[i]);
        m_numbers[i]->setValue(loom.*number.member * number.scale);
        m_numbers[i]->setEnabled(!fault);
    }
    // Replaces any message left by a refused sample or a failed change; with no loom fault the
    // label is emptied and hidden.
    m_fault->setText(fault ? QString::fromStdString(*fault) : QString());
    m_fault->setVisible(fault.has_value());
    m_warp->setEnabled(!fault);
}

void LoomBox::ChooseWarp() {
    const auto color =
        m_dialogs.Color(QStringLiteral("Warp color"), ToQColor(m_document.Loom().warp));
    if (!color)
        return;
    // Copied only after the dialog has answered, so a loom that changed while it was open is not
    // overwritten with older values.
    LoomSettings loom = m_document.Loom();
    loom.warp = MakeRgb(color->red(), color->green(), color->blue());
    Change(loom);
}

void LoomBox::CalibrateFromSample(long picks, double used) {
    std::string problem;
    // A rug width that is not a number goes in as 0. An empty result leaves the loom untouched,
    // and the reason in problem is shown until the next Show().
    const auto takeUp =
        TakeUpOfSample(picks, used, m_document.Design().RugWidth.ToNumber().value_or(0), problem);
    if (!takeUp) {
        m_fault->setText(QStringLiteral("Take-up not set: ") + QString::fromStdString(problem));
        m_fault->show();
        return;
    }
    LoomSettings loom = m_document.Loom();
    // Stored as it comes, without the division by scale that a typed value gets.
    loom.takeUp = *takeUp;
    Change(loom);
}

void LoomBox::Change(const LoomSettings& loom) {
    const auto problem = m_document.ChangeLoom(loom);
    // The box shows the document's loom: the one set, kept even when its save failed (saved
    // again at close), or another program's, read again; the views follow it.
    Show();
    emit loomChanged();
    // Written after Show(), which resets the label, and after the signal, so that a listener
    // calling Show() directly does not wipe the message.
    if (problem) {
        m_fault->setText(QString::fromStdString(*problem));
        m_fault->show();
    }
}
