#pragma once

#include <string_view>

// Tells the weaver of a failure that needs more than the message label: a design file that
// could not be read or written. Implemented by a message box (ui/) and by recording notices in
// tests. Returns when the weaver has read it.
class Notice {
public:
    virtual ~Notice() = default;
    virtual void Tell(std::string_view title, std::string_view text) = 0;
};
