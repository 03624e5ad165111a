#pragma once

#include "engine/trace/drawrug.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// How far a picture has come, on standard error when that is a terminal and the drawing takes
// longer than a second: "tavorin-cli: drawing rug.png: 42%", updated in place, for as long as the
// object lives. Silent otherwise, so that scripts and pipes see nothing of it.
class RenderProgress {
public:
    RenderProgress(const DrawingStop& watch, const PreparedRug& rug, std::string what);
    ~RenderProgress();
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

private:
    void Show();

    const DrawingStop& m_watch;
    double m_picks = 0;
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_shown = false;
    std::thread m_thread;
};
