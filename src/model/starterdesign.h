#pragma once

#include "rugdesign.h"

// Fills the design values and file labels with a small design to start from when there is no
// design file yet: a 20 by 36 inch rug at 4 picks per inch, strips 1.5 inches wide, the first
// repeat as long as the rug is wide, a red and a blue segment of 50 percent each, no shwoosh.
void SetStarterDesign(RugDesign& design);
