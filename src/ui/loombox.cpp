#include "loombox.h"

#include "numberbox.h"
#include "output/qtdrawing.h"
#include "standarddialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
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
        QStringLiteral("The warp's color, seen between the picks in the woven look"));
    form->addRow(QStringLiteral("Warp"), m_warp);
    m_sett = new NumberBox(1, kMostEndsPerInch, 1, this);
    m_sett->setAccessibleName(QStringLiteral("Edit warp ends per inch"));
    m_sett->setToolTip(
        QStringLiteral("How many warp ends an inch of the rug holds (the sett): the ribs of the "
                       "woven look"));
    form->addRow(QStringLiteral("Ends per inch"), m_sett);
    m_fault = new QLabel(this);
    m_fault->setWordWrap(true);
    m_fault->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    form->addRow(m_fault);
    connect(m_warp, &QToolButton::clicked, this, &LoomBox::ChooseWarp);
    connect(m_sett, &QDoubleSpinBox::valueChanged, this, &LoomBox::SetEndsPerInch);
    Show();
}

void LoomBox::Show() {
    const LoomSettings& loom = m_document.Loom();
    QPixmap swatch(20, 14);
    swatch.fill(ToQColor(loom.warp));
    m_warp->setIcon(QIcon(swatch));
    m_warp->setText(QString::fromStdString(RgbText(loom.warp)));
    const QSignalBlocker quiet(m_sett);
    m_sett->setValue(loom.endsPerInch);
    const auto& fault = m_document.LoomFault();
    m_fault->setText(fault ? QString::fromStdString(*fault) : QString());
    m_fault->setVisible(fault.has_value());
    m_warp->setEnabled(!fault);
    m_sett->setEnabled(!fault);
}

void LoomBox::ChooseWarp() {
    const auto color =
        m_dialogs.Color(QStringLiteral("Warp color"), ToQColor(m_document.Loom().warp));
    if (!color)
        return;
    LoomSettings loom = m_document.Loom();
    loom.warp = MakeRgb(color->red(), color->green(), color->blue());
    Change(loom);
}

void LoomBox::SetEndsPerInch(double sett) {
    LoomSettings loom = m_document.Loom();
    loom.endsPerInch = sett;
    Change(loom);
}

void LoomBox::Change(const LoomSettings& loom) {
    if (auto problem = m_document.ChangeLoom(loom)) {
        m_fault->setText(QString::fromStdString(*problem));
        m_fault->show();
        return;
    }
    Show();
    emit loomChanged();
}
