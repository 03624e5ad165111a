#pragma once

#include "engine/trace/drawrug.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// Runs `work` on a worker of its own job, the window's one way of working in the background, and
// waits for it while a progress dialog over `parent` shows how many of about
// `picks` picks it has laid; its Cancel asks the work to stop. The window keeps repainting and
// answering meanwhile, and the dialog shows only for work that lasts. Gives what the work gave:
// what went wrong, or nothing; that it stopped, when the weaver cancelled it. The wait is an event
// loop of its own, so it is run from a command, never inside an edit of the design.
std::optional<std::string>
RunLongWork(QWidget* parent, const QString& label, double picks,
            const std::function<std::optional<std::string>(const DrawingStop&)>& work);
