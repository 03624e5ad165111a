/*
 * Plays the weaver for editor tests: answers come from queues filled beforehand, and what the
 * editors do goes into one log in order. The fixture joins these services to a document in a
 * temporary folder that it removes at the end.
 */
#include "support/scriptedservices.h"

#include "support/tempdir.h"

#include <stdexcept>
#include <stdlib.h>

std::string ScriptedServices::Ask(const PromptRequest& request) {
    asked.push_back(request);
    log.push_back("ask " + request.title);
    // Runs after the question is recorded but before the queue is looked at, so the hook can still
    // add the answer.
    if (onAsk)
        onAsk(request);
    if (m_answers.empty())
        throw std::logic_error("the prompt asked more often than the test answers: " +
                               request.title);
    std::string answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void ScriptedServices::SetCaption(std::string_view text) {
    caption = text;
    log.push_back("caption " + caption);
}

void ScriptedServices::SetVisible(bool visible) {
    m_visible = visible;
    log.push_back(visible ? "show label2" : "hide label2");
}

void ScriptedServices::Tell(std::string_view title, std::string_view text) {
    log.push_back("notice " + std::string(title) + ": " + std::string(text));
}

bool ScriptedServices::Confirm(std::string_view title, std::string_view text, std::string_view yes,
                               std::string_view no) {
    log.push_back("confirm " + std::string(title) + ": " + std::string(text) + " [" +
                  std::string(yes) + "/" + std::string(no) + "]");
    // The question is already in the log when this throws, so the log shows what was asked.
    if (confirmations.empty())
        throw std::logic_error("an unexpected question: " + std::string(title));
    const bool answer = confirmations.front();
    confirmations.pop_front();
    return answer;
}

namespace {

std::filesystem::path NewFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavorin-editor-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

} // namespace

// Members are built in the order the header declares them: services, window and folder come before
// the document, and the document before the design reference and the context, which use it.
EditorFixture::EditorFixture()
    : m_folder(NewFolder()), document(m_folder / "rugdata.txt", services),
      design(document.Editing()), m_context{document, window,   services,         services,
                                            services, services, services.picture1} {}

EditorFixture::~EditorFixture() {
    // With an error code a failed removal is passed over instead of throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string EditorFixture::FileBytes() const {
    return ReadBytes(File());
}
