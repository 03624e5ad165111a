#pragma once

#include "engine/plan/cuttingplan.h"
#include "engine/plan/planreport.h"
#include "engine/trace/drawingsurface.h"

// Draws the cutting plan on a page: a heading, the banner to scale with its bands in their
// colors and the cuts between strips, the banner's measures, and tables of the bands and of the
// fabric to buy per color. Fits a letter or A4 page.
void DrawCuttingPlan(const CuttingPlan& plan, DrawingSurface& page, PlanUnits units);
