/*
 * Overwrites the labels and the listed values of the design it is given and leaves everything else
 * in it as it was.
 */
#include "starterdesign.h"

void SetStarterDesign(RugDesign& design) {
    // The blank first entry fills place 0, so the nine labels run from 1, like the segment entries
    // set below.
    design.FileLabels = {"",
                         "Width of rug (inches)",
                         "Length of rug (inches)",
                         "Picks per inch",
                         "Width of unwoven weft strips (inches)",
                         "Ratio: first repeat / rug width",
                         "Number of colored segments (1 to 10)",
                         "Segment sizes (percent of one repeat, total 100)",
                         "Color numbers (1 to 64)",
                         "Shwoosh (percent of the first repeat added to each repeat)"};
    design.RugWidth = DesignValue::Number(20);
    design.RugLength = DesignValue::Number(36);
    design.PicksPerInch = DesignValue::Number(4);
    design.StripWidth = DesignValue::Number(1.5);
    design.RepeatRatio = DesignValue::Number(1);
    design.SegmentCount = 2;
    // Places 1 to SegmentCount are filled, and the sizes add up to the 100 percent of a repeat: 50
    // + 50.
    design.SegmentSizes[1] = DesignValue::Number(50);
    design.SegmentSizes[2] = DesignValue::Number(50);
    design.ColorNumbers[1] = DesignValue::Number(9);
    design.ColorNumbers[2] = DesignValue::Number(25);
    design.Shwoosh = DesignValue::Number(0);
}
