#pragma once

#include "engine/trace/preparedrug.h"
#include "model/rugdesign.h"
#include "valuefields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules by which an edit of the design is taken or refused, whichever way it is made: through
// the red buttons' prompts or through the workbench's controls. Refusals are the messages that
// Label2 shows.

DesignValue& FieldOf(RugDesign& design, ValueField field);
const DesignValue& FieldOf(const RugDesign& design, ValueField field);

// Whether the field must be a number above 0 (all but the shwoosh).
bool MustBeAboveZero(ValueField field);

// An answer that is no value for the field at all: no number, or not above 0 where it must be.
std::optional<std::string> NumberRefusal(ValueField field, std::string_view answer);

// The refusal of a change that `fault` keeps the rug from being drawn with; none when there is
// no fault, or when the design as it is cannot be drawn either: the weaver may be mending another
// value first.
std::optional<std::string> DrawingRefusal(const RugDesign& current,
                                          const std::optional<DrawingFault>& fault);

// The whole rule for a value, found without drawing on any surface (the trace runs only where it
// alone can tell, with a shwoosh below 0).
std::optional<std::string> ValueRefusal(const RugDesign& design, ValueField field,
                                        std::string_view answer);

// A size may stand in a list of sizes when it spells a number that is not negative.
bool IsSegmentSize(const DesignValue& item);

// Entries 1 to n hold no zero and total exactly 100.
bool SizesTotalHundredWithoutZero(const DesignList& sizes, int n);

// A color number is a number from 1 to 64.
bool IsColorNumber(const DesignValue& item);

// The refusal of a segment count (read as a number, or nothing), if any: 1 to 10 segments.
std::optional<std::string> CountRefusal(const RugDesign& design, std::optional<double> count);

inline constexpr const char* kMsgTooFewSegments = "Too few segments (at least 1)       Try again";
inline constexpr const char* kMsgCountNotANumber = "Not a number of segments       Try again";

// Values set from controls that hold numbers, taken by the same rule as typed answers, all
// together: the design holds the numbers afterwards, or is left as it was and the refusal is
// given. Together, a design that only the last of them makes drawable again is taken.
struct FieldValue {
    ValueField field;
    double value;
};
std::optional<std::string> ApplyValues(RugDesign& design, const std::vector<FieldValue>& values);

// The segments as a table edits them: the count, and each segment's size and color number. Taken
// when the count, the colors and the sizes all pass the rules (refused in that order, with the
// count editor's, color editor's and sizes editor's messages); entries above the new count keep
// what they held, as they do when the red buttons change the count.
struct SegmentEdit {
    double size = 0;
    double color = 0;
};
// The design's segments 1 to SegmentCount as the table shows them; a value that spells no number
// as 0.
std::vector<SegmentEdit> SegmentsOf(const RugDesign& design);
std::optional<std::string> ApplySegments(RugDesign& design,
                                         const std::vector<SegmentEdit>& segments);

// One segment's size set to `size` with the total kept: the difference is taken from or given to
// its neighbour, the segment after it (before it, for the last). Nothing when the neighbour would
// be left with nothing, or there is none: the sizes cannot then total 100 with this one.
struct SegmentNudge {
    std::vector<SegmentEdit> segments;
    std::size_t neighbour;
};
std::optional<SegmentNudge> NudgeSegment(std::vector<SegmentEdit> segments, std::size_t row,
                                         double size);

// The table's segments rearranged at a row, the total kept; nothing where the change cannot be
// made (a row past the end, an eleventh segment, the only one removed, the first moved up).
// Inserting after a row splits it in two halves of its color, which pool as the whole did until
// the weaver changes one; a removed segment's size goes to its neighbour, as a nudge's does;
// moving swaps a segment with the one before or after it.
constexpr std::size_t kMostSegmentRows = 10;
enum class SegmentMove { InsertAfter, Remove, Up, Down };
std::optional<std::vector<SegmentEdit>> RearrangeSegments(std::vector<SegmentEdit> segments,
                                                          std::size_t row, SegmentMove move);
