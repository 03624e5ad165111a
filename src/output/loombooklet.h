#pragma once

#include "engine/loom/bookletwords.h"
#include "engine/loom/weavinginstructions.h"
#include "engine/trace/drawrug.h"

#include <QIODevice>
#include <QPageSize>

class QPrinter;
#include <optional>
#include <string>

// The instructions at the loom as a booklet to print: large type, a page (or more) for each
// stretch of picks between checkpoints, each with a true picture of its picks, the measures of
// every pick, its joins, the strips to have ready and the checkpoint that ends it.

struct BookletOptions {
    std::string title; // the design's name, on the first page
    PlanUnits units = PlanUnits::Inches;
    long every = kCheckpointPicks; // picks a stretch, as the checkpoints were made
    QPageSize paper = QPageSize(QPageSize::A4);
    Fabrics fabrics; // for the colors' names
};

// Writes the booklet as a PDF into the device, every stretch and join of every pick (a pick
// longer than a page goes on over the next). Gives why it could not. `stop`, when given, counts
// the picks written and stops the writing when asked ("stopped").
std::optional<std::string> WriteLoomBooklet(QIODevice& device,
                                            const WeavingInstructions& instructions,
                                            const BookletOptions& options,
                                            const DrawingStop* stop = nullptr);

// Prints the booklet on `printer`, on the paper it was set up with. Gives why it could not.
std::optional<std::string> PrintLoomBooklet(QPrinter& printer,
                                            const WeavingInstructions& instructions,
                                            const BookletOptions& options,
                                            const DrawingStop* stop = nullptr);
