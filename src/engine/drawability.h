#pragma once

#include "model/rugdesign.h"

#include <optional>
#include <string>

// The most pieces of strip a drawing may take. A 100 by 200 inch rug at 20 picks per inch with
// short segments takes about two million; a design past this limit would freeze the window.
inline constexpr double kMostPieces = 100'000'000;

// Why a design cannot be drawn: a sentence that tells the weaver what to change, and a brief
// form of it for the window's small message label.
struct DrawingFault {
    std::string text;
    std::string brief;
};

// What keeps the design from being drawn, found before drawing, or nothing: values that are no
// numbers, a width, length, picks per inch, ratio or segment size not above 0, no segments,
// sizes too far apart for the drawing's arithmetic, or more pieces than kMostPieces. A shwoosh
// that shrinks the repeats to nothing before the rug is full is found only by the drawing
// itself, where it happens (TryDrawing).
std::optional<DrawingFault> FindDrawingFault(const RugDesign& design);

// For a design that can be drawn: an upper bound on the pieces of strip its drawing takes.
double EstimatedPieces(const RugDesign& design);

// Whether the rug's outline can be drawn: its width and length are numbers above 0.
bool HasOutline(const RugDesign& design);

// Why a drawing stopped where a repeat shrank to nothing.
DrawingFault VanishingRepeatsFault();

// Why a drawing stopped when it took far more pieces than estimated.
DrawingFault TooManyPiecesFault();
