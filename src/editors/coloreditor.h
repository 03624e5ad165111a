#pragma once

#include "editorcontext.h"

// Redraws the design, shows the palette chart in Picture1 and asks for all color numbers at
// once, until every number lies in 1 to 64 and there are exactly SegmentCount of them. A number
// out of range (or no number) sounds the alert and shows MsgColorRange; a wrong count shows
// MsgColorCount without the alert; either way the colors are put back and the question asked
// again with the chart still shown. When CountChanged is 1, SegmentCount first becomes
// NewSegmentCount. On acceptance Label2 is hidden and the chart cleared and hidden. Neither
// saves nor redraws afterwards.
void EditColors(EditorContext& context);

// The question: "Enter 3 color numbers", a run of spaces, and a word on the spacing.
std::string ColorsPromptText(int count);

// Draws the 64 palette colors as an 8 by 8 chart of numbered 400-twip squares, color 1 at the
// top left, each number in white on dark squares and black on light ones.
void DrawPaletteChart(const RugDesign& design, DrawingSurface& surface);
