#pragma once

#include <string_view>

// The window's message label, Label2, where editors say why an entry was refused. Implemented
// by the window's label (ui/) and by recording labels in tests.
class MessageLabel {
public:
    virtual ~MessageLabel() = default;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
};
