#pragma once

#include "editorcontext.h"

// Asks for the sizes of all segments at once, in percent of one repeat, until a list is given
// whose entries 1 to SegmentCount hold no zero and total exactly 100. Each refusal sounds the
// alert, shows MsgBadSizes in Label2, puts the sizes back and asks again; an empty answer only
// asks again. Items that are no numbers, negative sizes and lists longer than the design can
// hold are refused the same way. When CountChanged is 1, SegmentCount first becomes
// NewSegmentCount. Neither saves nor redraws.
void EditSegmentSizes(EditorContext& context);

// The question: "Enter 4 segment sizes", a run of spaces, and a word on the spacing.
std::string SegmentSizesPromptText(int count);
