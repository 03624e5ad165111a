#pragma once

#include "engine/trace/repeatschedule.h"
#include "model/rugdesign.h"

#include <optional>
#include <string>

// The most pieces of strip a drawing may take. A 100 by 200 inch rug at 20 picks per inch with
// short segments takes about two million; a design past this limit would freeze the window.
inline constexpr double kMostPieces = 100'000'000;

// Why a design cannot be drawn: a sentence that tells the weaver what to change ("Cannot draw
// the rug: " and the reason), a brief form of it for the window's small message label (the reason
// begun with a capital), and the reason alone, to follow other words.
struct DrawingFault {
    std::string text;
    std::string brief;
    std::string reason;
};

// Everything a drawing of the rug needs, worked out once from the design: its numbers, the repeat
// schedule, how often the segments are halved and the work the drawing takes; or the fault that
// keeps it from being drawn. The drawing, its checks, the work estimate and the cutting plan all
// read it, so none of them works these out again.
struct PreparedRug {
    // What keeps the design from being drawn, found before drawing: values that are no numbers,
    // a width, length, picks per inch, ratio or segment size not above 0, no segments, sizes too
    // far apart for the drawing's arithmetic, or more pieces than kMostPieces. A shwoosh that
    // shrinks the repeats to nothing before the rug is full is found only by the drawing itself,
    // where it happens (TryDrawing).
    std::optional<DrawingFault> fault;
    // Whether the rug's outline can be drawn: its width and length are numbers above 0. The
    // numbers hold at least these two then, and all of them when there is no fault.
    bool hasOutline = false;
    RugNumbers numbers;
    // The rest is worked out only for a design without a fault.
    RepeatSchedule schedule;
    double growthStep = 0;
    int halvings = 0;
    // An upper bound on the pieces of strip the drawing takes.
    double estimatedPieces = 0;
};

PreparedRug PrepareRug(const RugDesign& design);

// Why a drawing stopped where a repeat shrank to nothing.
DrawingFault VanishingRepeatsFault();

// Why a drawing stopped when it took far more pieces than estimated.
DrawingFault TooManyPiecesFault();

// Why a drawing stopped when it was asked to.
DrawingFault StoppedFault();
