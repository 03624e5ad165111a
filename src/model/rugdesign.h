#pragma once

#include "designvalue.h"

#include <array>
#include <cstdint>
#include <string>

// Entries 1 to 400 of a segment list are usable; entry 0 is never assigned.
inline constexpr int kListCapacity = 400;
using DesignList = std::array<DesignValue, kListCapacity + 1>;

// Palette entries 1 to 64 hold colors; 0 and 65 to 70 stay empty and so give black.
inline constexpr int kPaletteEntries = 70;
using PaletteTable = std::array<DesignValue, kPaletteEntries + 1>;

// The whole state of one design and of the editors that work on it. The arrays are fixed and
// never cleared: entries above SegmentCount keep what was last put there, and the list editors
// offer them again when the count is raised.
struct RugDesign {
    DesignList SegmentSizes;
    DesignList ColorNumbers;
    DesignList SizesBackup;
    DesignList ColorsBackup;
    DesignList SplitSizes;
    DesignList SplitColors;
    DesignList HeldSizes;
    DesignList HeldColors;

    DesignValue RugWidth;
    DesignValue RugLength;
    DesignValue PicksPerInch;
    DesignValue StripWidth;
    DesignValue RepeatRatio;
    DesignValue Shwoosh;

    // Label lines 1 to 9 of the design file, kept exactly as read; index 0 is unused.
    std::array<std::string, 10> FileLabels;

    std::int16_t SegmentCount = 0;
    std::int16_t NewSegmentCount = 0;
    std::int16_t CountChanged = 0;

    PaletteTable PaletteRed;
    PaletteTable PaletteGreen;
    PaletteTable PaletteBlue;

    DesignValue MsgColorCount;
    DesignValue MsgColorRange;
    DesignValue MsgTooManySegments;
    DesignValue MsgBadSizes;
};

// Sets the four messages that the list and count editors show when they refuse an entry.
void SetMessageTexts(RugDesign& design);
