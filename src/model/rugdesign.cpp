/*
 * Stores the wording of four refusals in the design itself, as text values, so it must run on each
 * `RugDesign` before an editor shows one of them.
 */
#include "rugdesign.h"

void SetMessageTexts(RugDesign& design) {
    design.MsgColorCount =
        DesignValue::Text("Too many or too few color numbers:           Re-enter values       ");
    design.MsgColorRange =
        DesignValue::Text("Color number is outside 1-64 range           Re-enter values         ");
    design.MsgTooManySegments =
        DesignValue::Text("Too many segments (limit is 10)       Try again");
    design.MsgBadSizes =
        DesignValue::Text("Segments do not sum to 100 or contain zeros  Re-enter values");
}
