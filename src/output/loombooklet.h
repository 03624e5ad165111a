#pragma once

#include "engine/loominstructions.h"

#include <QIODevice>
#include <QPageSize>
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

// The paper of a locale whose paper is `widthMm` by `heightMm`: Letter for letter paper (216 by
// 279 mm), A4 for anything else.
QPageSize PaperOfSize(int widthMm, int heightMm);

// The paper the user's locale prints on (its LC_PAPER).
QPageSize LocalePaper();

// Writes the booklet as a PDF into the device. Gives why it could not.
std::optional<std::string> WriteLoomBooklet(QIODevice& device, const LoomInstructions& instructions,
                                            const BookletOptions& options);
