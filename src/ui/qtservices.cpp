/*
 * Puts the program's questions, messages, beeps and pictures on the screen with Qt widgets, taking
 * text as UTF-8. The calls that open a dialog return only once it is closed, while an event loop
 * of its own keeps the windows alive. Labels and canvases are shown, hidden and filled in place,
 * without waiting.
 */
#include "qtservices.h"

#include "persistentcanvas.h"
#include "twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

QString ToQString(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string InputPrompt::Ask(const PromptRequest& request) {
    if (m_beforeAsking)
        m_beforeAsking();
    QInputDialog dialog(m_parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQString(request.title));
    dialog.setLabelText(ToQString(request.text));
    dialog.setTextValue(ToQString(request.defaultText));
    // Wide enough for the whole title, beside the frame's buttons, and the whole question.
    constexpr int kFrameButtons = 160;
    const QFontMetrics metrics(dialog.font());
    const int wide = std::max(metrics.horizontalAdvance(dialog.windowTitle()) + kFrameButtons,
                              metrics.horizontalAdvance(dialog.labelText()));
    // The dialog takes its size from its layout, so the field is what is made wide.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(wide);
    const QScreen* screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Twips are 1440 to the inch, so at 96 dpi a request of x = 1440 lands 96 pixels from the
        // screen's left edge.
        const double dpi = screen->logicalDotsPerInchX();
        dialog.move(screen->geometry().topLeft() +
                    QPoint(TwipsToPixels(request.x, dpi), TwipsToPixels(request.y, dpi)));
    }
    // A cancel gives the same empty string as an accepted empty field; callers cannot tell them
    // apart.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

void BeepAlert::Sound() {
    QApplication::beep();
}

void LabelMessage::SetCaption(std::string_view caption) {
    m_label.setText(ToQString(caption));
}

void LabelMessage::SetVisible(bool visible) {
    m_label.setVisible(visible);
}

bool LabelMessage::IsVisible() const {
    // Asks whether the label itself is hidden: isVisible would also be false while a parent window
    // is not shown.
    return !m_label.isHidden();
}

void MessageBoxNotice::Tell(std::string_view title, std::string_view text) {
    QMessageBox::warning(m_parent, ToQString(title), ToQString(text));
}

void MessageBoxNotice::Inform(std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(title), ToQString(text), QMessageBox::Ok,
                    m_parent);
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.exec();
}

bool MessageBoxNotice::Confirm(std::string_view title, std::string_view text, std::string_view yes,
                               std::string_view no) {
    QMessageBox box(QMessageBox::Question, ToQString(title), ToQString(text), QMessageBox::NoButton,
                    m_parent);
    QPushButton* chosen = box.addButton(ToQString(yes), QMessageBox::AcceptRole);
    // Escape, or closing the box, counts as the "no" button, while Enter presses the default
    // "yes".
    box.setEscapeButton(box.addButton(ToQString(no), QMessageBox::RejectRole));
    box.setDefaultButton(chosen);
    box.exec();
    return box.clickedButton() == chosen;
}

DrawingSurface& CanvasPictureBox::Surface() {
    return m_canvas.Surface();
}

void CanvasPictureBox::SetVisible(bool visible) {
    // Finishes the pending drawing first, so that the canvas appears with its picture complete.
    m_canvas.Present();
    m_canvas.setVisible(visible);
    if (visible)
        m_canvas.raise();
}
