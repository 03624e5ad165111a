#pragma once

// The frame in which the weft is traced, in inches: x along the picks, y growing downwards. The
// rug's left edge stands at kRugLeft and its top edge at kRugTop; the edge tests compare
// positions accumulated from these offsets, so they are part of the drawing's arithmetic.
inline constexpr double kRugLeft = 6000;
inline constexpr double kRugTop = 30;
