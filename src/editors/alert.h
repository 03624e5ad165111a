#pragma once

// The short alert sound that accompanies most refusals of an entry. Implemented by the
// platform's beep (ui/) and by counting alerts in tests.
class Alert {
public:
    virtual ~Alert() = default;
    virtual void Sound() = 0;
};
