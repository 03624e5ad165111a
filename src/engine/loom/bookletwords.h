#pragma once

#include "engine/loom/weavinginstructions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The words of the booklet to follow at the loom, as the PDF lays them out and the web page
// prints them: an opening, then a part for each stretch of picks that ends at a checkpoint.

// The most stretches and joins a booklet lists, all its picks together: about 80 go on a page, so
// a booklet holds a few thousand pages at most. A rug of more is refused with the reason.
inline constexpr std::size_t kMostBookletItems = 250000;

// Why a rug's booklet is not made (no picks, or more stretches and joins than a booklet holds),
// or nothing.
std::optional<std::string> RefusedBooklet(const WeavingInstructions& instructions);

// The opening's paragraphs: its title ("At the loom: rugdata.txt"), the picks and strips, what to
// do at a checkpoint whose edge is off, and how far the look lets strips drift.
std::vector<std::string> BookletOpening(const WeavingInstructions& instructions,
                                        const std::string& title, long every, PlanUnits units);

struct BookletRow {
    const PickLine* pick = nullptr;
    std::string way;    // "right" or "left"
    std::string colors; // its stretches from the left selvedge
    std::string joins;  // where it is sewn; empty for none
    // "Checkpoint at 3 in (pick 12): ..." where the pick ends at one.
    std::optional<std::string> checkpoint;
};

struct BookletPart {
    std::string heading;     // "Picks 1 to 12"
    std::string stripsReady; // "Strips to have ready: 1 (23.5 in), 2 (23.5 in)"
    std::vector<BookletRow> rows;
};

// The picks `first` to `last` (places in the list) as the booklet tells them.
BookletPart BookletPartOf(const WeavingInstructions& instructions, std::size_t first,
                          std::size_t last, PlanUnits units, const Fabrics& fabrics);

// A pick told as one paragraph, where its row is too long for a page: "Pick 3, to the right:
// color 25 from 0 in to 1 in; ... Joins: strip 3 sewn on at 1 in."
std::string PickParagraph(const PickLine& pick, PlanUnits units, const Fabrics& fabrics);

// The last strip a pick lays: the one it begins on, or the last sewn on in it.
int LastStripOf(const PickLine& pick);
