#pragma once

#include "designhistory.h"
#include "model/rugdesign.h"

#include <array>
#include <string>

// The six values edited one at a time.
enum class ValueField { RugWidth, RugLength, PicksPerInch, StripWidth, RepeatRatio, Shwoosh };

// Everything said of one of the six values, wherever it is edited or told: the red buttons'
// prompts, the workbench's controls, the history's words and the accessible names all read it
// here, so that they never name a value two ways.
struct ValueFieldInfo {
    ValueField field;
    DesignValue RugDesign::*inDesign;
    DesignValue DesignValues::*inValues;
    // As the weaver says it: "rug width" ("Edit rug width", "rug width 20 to 40").
    const char* spoken;
    // The title of the red button's prompt.
    const char* promptTitle;
    // What it is counted in; empty for a bare number.
    const char* unit;
    // How far one step of a control moves it; with `relativeStep`, that share of the value.
    double step;
    bool relativeStep;
    // What the value does to the rug, for a control's tooltip.
    const char* effect;
};

inline constexpr std::array<ValueFieldInfo, 6> kValueFields{{
    {ValueField::RugWidth, &RugDesign::RugWidth, &DesignValues::RugWidth, "rug width",
     "RUG WIDTH (inches)", "inches", 1, false,
     "The rug's width on the loom, in inches. Each pick crosses it once: a wider rug takes more "
     "strip to a pick, and the colors land further along the repeat."},
    {ValueField::RugLength, &RugDesign::RugLength, &DesignValues::RugLength, "rug length",
     "RUG LENGTH (inches)", "inches", 1, false,
     "How long the rug is woven, in inches: more picks, more repeats and more fabric; the "
     "pattern of the picks already woven stays."},
    {ValueField::PicksPerInch, &RugDesign::PicksPerInch, &DesignValues::PicksPerInch,
     "picks per inch", "PICKS PER INCH", "", 1, false,
     "How many picks are beaten into an inch: more make thinner bands of color, and take more "
     "strip."},
    {ValueField::StripWidth, &RugDesign::StripWidth, &DesignValues::StripWidth,
     "width of unwoven strips", "WIDTH OF UNWOVEN STRIPS (inches)", "inches", 0.25, false,
     "The width the strips are cut to, in inches: it sets how much banner fabric the rug takes, "
     "not the pattern."},
    // Pooling turns on changes of the ratio of about a two-hundredth of it: the ratio steps by
    // that much of its value.
    {ValueField::RepeatRatio, &RugDesign::RepeatRatio, &DesignValues::RepeatRatio, "repeat ratio",
     "REPEAT/RUG WIDTH RATIO", "", 0.005, true,
     "The first repeat's length over the rug's width. Near 1 or 2, each color lands where it did "
     "on the pick before and stacks into columns; a little off, the colors walk into zigzags "
     "(argyle)."},
    {ValueField::Shwoosh, &RugDesign::Shwoosh, &DesignValues::Shwoosh, "shwoosh", "SHWOOSH",
     "percent", 0.5, false,
     "How much each repeat grows over the one before, in percent. At 0 the pooling stays the "
     "same from the first pick to the last; more makes it drift, swirl and come apart."},
}};

const ValueFieldInfo& InfoOf(ValueField field);

// "Edit rug width": what a control that edits the value is called.
std::string EditName(ValueField field);

// "Rug width (inches)": the value's label beside a control.
std::string LabelOf(ValueField field);

// What `steps` presses of an arrow (negative ones down) make of `value`: steps of `step` or, with
// `relative`, of that share of the value rounded to one significant digit (at a share of 0.005,
// by 0.005 at 1 and by 0.0001 at 0.02; by `step` itself at 0). The workbench's boxes and the page
// step alike.
double SteppedValue(double value, double step, bool relative, int steps);
