#pragma once

#include "engine/trace/repeatschedule.h"
#include "model/rugdesign.h"

// How many times the drawing halves every segment so that the longest one, at the largest
// repeat, is no longer than the rug is wide; never so many that the lists would overflow.
int HalvingsNeeded(const RugDesign& design, const RugNumbers& numbers,
                   const RepeatSchedule& schedule);
