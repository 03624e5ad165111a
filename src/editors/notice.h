#pragma once

#include <string_view>

// Tells the weaver of a failure that needs more than the message label: a design file that
// could not be read or written. Implemented by a message box (ui/) and by recording notices in
// tests. Returns when the weaver has read it.
class Notice {
public:
    virtual ~Notice() = default;
    virtual void Tell(std::string_view title, std::string_view text) = 0;
    // Tells the weaver something that went well, or about the program: no warning. Told as a
    // failure is, unless a notice shows it otherwise.
    virtual void Inform(std::string_view title, std::string_view text) { Tell(title, text); }

    // Asks the weaver to choose between two courses, named by `yes` and `no`; true for `yes`.
    // Closing the question chooses `no`.
    virtual bool Confirm(std::string_view title, std::string_view text, std::string_view yes,
                         std::string_view no) = 0;
};
