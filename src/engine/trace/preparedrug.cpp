#include "preparedrug.h"

#include "engine/trace/halving.h"
#include "engine/trace/repeatschedule.h"
#include "engine/trace/rugframe.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCannot = "Cannot draw the rug: ";

// A fault for `reason`, told briefly as `brief`.
DrawingFault Fault(const std::string& reason, const std::string& brief) {
    return {kCannot + reason, brief, reason};
}

// A fault whose brief form is the reason itself, begun with a capital.
DrawingFault Fault(const std::string& reason) {
    std::string capitalised = reason;
    if (!capitalised.empty() && capitalised[0] >= 'a' && capitalised[0] <= 'z')
        capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
    return Fault(reason, capitalised);
}

struct NamedValue {
    const DesignValue& value;
    const char* name;
    bool mustBeAboveZero;
};

std::optional<double> FiniteNumber(const DesignValue& value) {
    const auto number = value.ToNumber();
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

std::optional<DrawingFault> ValueFault(const NamedValue& v) {
    const auto number = FiniteNumber(v.value);
    if (!number)
        return Fault(std::string(v.name) + " is not a number");
    if (v.mustBeAboveZero && !(*number > 0))
        return Fault(std::string(v.name) + " must be above 0");
    return std::nullopt;
}

std::optional<DrawingFault> SegmentFault(const RugDesign& design) {
    if (design.SegmentCount < 1)
        return Fault("it needs at least one segment");
    if (design.SegmentCount > kListCapacity)
        return Fault("it has more than " + std::to_string(kListCapacity) + " segments");
    for (int k = 1; k <= design.SegmentCount; ++k) {
        const auto size = FiniteNumber(design.SegmentSizes[k]);
        if (!size || !(*size > 0))
            return Fault("segment sizes must be numbers above 0");
        if (!FiniteNumber(design.ColorNumbers[k]))
            return Fault("color numbers must be numbers");
    }
    return std::nullopt;
}

std::optional<DrawingFault> ValueOrSegmentFault(const RugDesign& design) {
    const NamedValue values[] = {
        {design.RugWidth, "the width of the rug", true},
        {design.RugLength, "the length of the rug", true},
        {design.PicksPerInch, "picks per inch", true},
        {design.StripWidth, "the width of the unwoven weft", false},
        {design.RepeatRatio, "the ratio of first repeat to rug width", true},
        {design.Shwoosh, "the shwoosh", false},
    };
    for (const NamedValue& v : values)
        if (auto fault = ValueFault(v))
            return fault;
    return SegmentFault(design);
}

// Positions accumulate in the frame with about 16 significant digits; a pick or a piece below
// this share of the frame's extent would be lost to rounding, and the trace with it.
constexpr double kFinestShareOfFrame = 0x1p-30;

// Whether the rug's frame keeps its width, length and pick height apart from its fixed offsets.
bool FrameResolvesPicks(const RugNumbers& n, const RepeatSchedule& s) {
    const double right = kRugLeft + n.RugWidth;
    const double bottom = kRugTop + n.RugLength;
    return std::isfinite(s.TotalWeft) && right > kRugLeft && bottom > kRugTop &&
           s.PickHeight >= bottom * kFinestShareOfFrame;
}

// Whether the shortest piece of strip, at the first repeat and with the segments halved as the
// drawing halves them, is long enough for the frame to keep.
bool FrameResolvesPieces(const RugDesign& design, const RugNumbers& n, const RepeatSchedule& s,
                         int halvings) {
    double smallest = *design.SegmentSizes[1].ToNumber();
    for (int k = 2; k <= design.SegmentCount; ++k)
        smallest = std::min(smallest, *design.SegmentSizes[k].ToNumber());
    const double piece = std::ldexp(smallest, -halvings) * s.FirstRepeat / 100;
    return piece >= (kRugLeft + n.RugWidth) * kFinestShareOfFrame;
}

// An upper bound on the repeats the trace lays: until the rug is full, or until a shrinking
// repeat reaches nothing, where the trace stops. The trace may lay one pick more than the rug
// holds. A repeat lays `share` of its length: the segment sizes need not total 100 in a design
// read from a file.
double RepeatsLaid(const RugNumbers& n, const RepeatSchedule& s, double segments, double share) {
    const double needed = (s.TotalWeft + 2 * n.RugWidth) / share;
    const double first = s.FirstRepeat;
    const double step = GrowthStep(n, first);
    if (step == 0)
        return needed / first + 2;
    if (step > 0) {
        // The smallest count whose arithmetic series of repeats reaches the strip needed: the
        // root of step/2 n^2 + b n - needed, written so that neither a tiny nor a huge step
        // loses it to cancellation.
        const double b = first - step / 2;
        const double root = std::sqrt(b * b + 2 * step * needed);
        return (b > 0 ? 2 * needed / (b + root) : (root - b) / step) + 2;
    }
    double repeat = first;
    double laid = first;
    double repeats = 1;
    while (laid < needed) {
        repeat = repeat + step;
        if (repeat <= 0)
            break;
        laid = laid + repeat;
        repeats = repeats + 1;
        if (repeats * segments > kMostPieces)
            break;
    }
    return repeats + 1;
}

// An upper bound on the pieces of strip the trace draws.
double PiecesToDraw(const RugDesign& design, const RugNumbers& n, const RepeatSchedule& s,
                    int halvings) {
    double totalSize = 0;
    for (int k = 1; k <= design.SegmentCount; ++k)
        totalSize += *design.SegmentSizes[k].ToNumber();
    const double segments = std::ldexp(design.SegmentCount, halvings);
    const double repeats = RepeatsLaid(n, s, segments, totalSize / 100);
    // Each pick adds a piece where a segment turns at an edge.
    const double picks = n.RugLength * n.PicksPerInch + 2;
    return repeats * segments + 2 * picks;
}

} // namespace

PreparedRug PrepareRug(const RugDesign& design) {
    PreparedRug rug;
    rug.hasOutline =
        !ValueFault({design.RugWidth, "", true}) && !ValueFault({design.RugLength, "", true});
    rug.numbers = ReadRugNumbers(design);
    rug.fault = ValueOrSegmentFault(design);
    if (rug.fault)
        return rug;

    const RugNumbers& n = rug.numbers;
    const RepeatSchedule& s = rug.schedule = ComputeSchedule(n);
    rug.growthStep = GrowthStep(n, s.FirstRepeat);
    // Lengths past what double precision holds, or a rug a million times wider than long (or
    // the other way), leave nothing that can be drawn or shown.
    if (!std::isfinite(s.TotalWeft) || !std::isfinite(s.FirstRepeat) ||
        !std::isfinite(rug.growthStep) || !std::isfinite(s.BannerLength)) {
        rug.fault = Fault("its sizes are too large to draw");
        return rug;
    }
    constexpr double kMostProportion = 1e6;
    rug.halvings = HalvingsNeeded(design, n, s);
    if (n.RugWidth / n.RugLength > kMostProportion || n.RugLength / n.RugWidth > kMostProportion ||
        !FrameResolvesPicks(n, s) || !FrameResolvesPieces(design, n, s, rug.halvings)) {
        rug.fault = Fault("its sizes are too far apart to draw");
        return rug;
    }

    rug.estimatedPieces = PiecesToDraw(design, n, s, rug.halvings);
    // Written so that an estimate that is no number at all is refused too.
    if (!(rug.estimatedPieces <= kMostPieces))
        rug.fault = Fault("it would take more than 100 million pieces of strip; try fewer picks "
                          "per inch, a larger ratio or fewer segments",
                          "Over 100 million pieces to draw");
    return rug;
}

DrawingFault VanishingRepeatsFault() {
    return Fault("the shwoosh shrinks the repeats to nothing before the rug is full; raise it",
                 "Repeats shrink to nothing");
}

DrawingFault TooManyPiecesFault() {
    return Fault("it takes too many pieces of strip", "Too many pieces to draw");
}

DrawingFault StoppedFault() {
    return {"The drawing was stopped", "Drawing stopped", "the drawing was stopped"};
}
