#pragma once

#include "editors/editorcontext.h"
#include "engine/trace/listingsurface.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The window's services for editor tests: a prompt that gives scripted answers, and an alert,
// message label and notice that write what happens to them into one log, so that tests see the
// order of events. The window's surface is a listing.
// Picture1 for editor tests: a listing, shown or hidden, writing into the services' log.
class ScriptedPicture final : public PictureBox {
public:
    explicit ScriptedPicture(std::vector<std::string>& log) : m_log(log) {}
    DrawingSurface& Surface() override { return listing; }
    void SetVisible(bool visible) override {
        this->visible = visible;
        m_log.push_back(visible ? "show picture1" : "hide picture1");
    }

    ListingSurface listing;
    bool visible = false;

private:
    std::vector<std::string>& m_log;
};

class ScriptedServices final : public Prompt, public Alert, public MessageLabel, public Notice {
public:
    void Answer(const std::vector<std::string>& answers) {
        m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    }

    std::string Ask(const PromptRequest& request) override;
    void Sound() override { log.push_back("alert"); }
    void SetCaption(std::string_view caption) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    void Tell(std::string_view title, std::string_view text) override;
    // Takes the next of `confirmations`; a question the test did not expect fails it.
    bool Confirm(std::string_view title, std::string_view text, std::string_view yes,
                 std::string_view no) override;

    std::size_t AnswersLeft() const { return m_answers.size(); }

    // Runs at every question, before the answer is given: a test looks at the window then.
    std::function<void(const PromptRequest&)> onAsk;

    std::deque<bool> confirmations;
    std::vector<PromptRequest> asked;
    std::vector<std::string> log;
    std::string caption;
    ScriptedPicture picture1{log};

private:
    std::deque<std::string> m_answers;
    bool m_visible = false;
};

// A design document, its file in a fresh folder, a listing window and scripted services, wired
// together.
class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();

    EditorContext& Context() { return m_context; }
    std::filesystem::path File() const { return document.File(); }
    std::filesystem::path Folder() const { return m_folder; }
    std::string FileBytes() const;
    // How many times the design view has been drawn (each drawing clears the window first).
    int Redraws() const { return window.Clears(); }

    ScriptedServices services;
    ListingSurface window;

private:
    std::filesystem::path m_folder;

public:
    DesignDocument document;
    // The document's design, as the editors change it.
    RugDesign& design;

private:
    EditorContext m_context;
};
