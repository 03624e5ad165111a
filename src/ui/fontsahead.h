#pragma once

#include <thread>

// Reads the system's font configuration on another core while the toolkit connects to the
// display, so that the window's first text does not wait for it: made before the application
// object, waited for once that exists and before any widget is made. It touches nothing of the
// toolkit's own, which may start only on the program's first thread.
class FontsAhead {
public:
    FontsAhead();
    ~FontsAhead();
    FontsAhead(const FontsAhead&) = delete;
    FontsAhead& operator=(const FontsAhead&) = delete;

    // Returns once the configuration is read.
    void Wait();

private:
    std::thread m_reading;
};
