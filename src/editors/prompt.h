#pragma once

#include <string>

// What the modal input prompt shows: its text, title and default answer, with its top-left
// corner at (x, y) twips from the screen's top-left corner.
struct PromptRequest {
    std::string text;
    std::string title;
    std::string defaultText;
    int x = 0;
    int y = 0;
};

// The modal text-input prompt through which every value and file name is entered. Implemented
// by the window's input dialog (ui/) and by scripted prompts in tests.
class Prompt {
public:
    virtual ~Prompt() = default;

    // Waits for the weaver; gives the text confirmed, or the empty text for a cancel.
    virtual std::string Ask(const PromptRequest& request) = 0;
};
