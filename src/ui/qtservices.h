#pragma once

#include "editors/alert.h"
#include "editors/messagelabel.h"
#include "editors/notice.h"
#include "editors/prompt.h"

class QLabel;
class QWidget;

// The window's services to the editors, through Qt: a modal input dialog, the platform's beep,
// Label2, and a message box.

class InputPrompt final : public Prompt {
public:
    explicit InputPrompt(QWidget* parent) : m_parent(parent) {}
    std::string Ask(const PromptRequest& request) override;

private:
    QWidget* m_parent;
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

private:
    QWidget* m_parent;
};
