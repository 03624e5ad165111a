#pragma once

#include "editors/alert.h"
#include "editors/messagelabel.h"
#include "editors/notice.h"
#include "editors/picturebox.h"
#include "editors/prompt.h"

#include <functional>

class PersistentCanvas;
class QLabel;
class QWidget;

// The window's services to the editors, through Qt: a modal input dialog, the platform's beep,
// Label2, and a message box.

class InputPrompt final : public Prompt {
public:
    // `beforeAsking` brings the window up to date, so that what the editor drew is in view while
    // the weaver answers.
    InputPrompt(QWidget* parent, std::function<void()> beforeAsking)
        : m_parent(parent), m_beforeAsking(std::move(beforeAsking)) {}
    std::string Ask(const PromptRequest& request) override;

private:
    QWidget* m_parent;
    std::function<void()> m_beforeAsking;
};

class BeepAlert final : public Alert {
public:
    void Sound() override;
};

class LabelMessage final : public MessageLabel {
public:
    explicit LabelMessage(QLabel& label) : m_label(label) {}
    void SetCaption(std::string_view caption) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;

private:
    QLabel& m_label;
};

class MessageBoxNotice final : public Notice {
public:
    explicit MessageBoxNotice(QWidget* parent) : m_parent(parent) {}
    void Tell(std::string_view title, std::string_view text) override;
    // Shown with the program's icon.
    void Inform(std::string_view title, std::string_view text) override;
    bool Confirm(std::string_view title, std::string_view text, std::string_view yes,
                 std::string_view no) override;

private:
    QWidget* m_parent;
};

class CanvasPictureBox final : public PictureBox {
public:
    explicit CanvasPictureBox(PersistentCanvas& canvas) : m_canvas(canvas) {}
    DrawingSurface& Surface() override;
    void SetVisible(bool visible) override;

private:
    PersistentCanvas& m_canvas;
};
