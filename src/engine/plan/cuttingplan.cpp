#include "cuttingplan.h"

#include "engine/plan/planreport.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/repeatschedule.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// More pieces of one band than this would mean a fabric far too narrow to plan with.
constexpr int kMostPiecesPerBand = 1000;
// Past this, an overlap is a mistake, not a weaver's.
constexpr double kMostOverlap = 12;

// A length for the plan's advice, in inches: "0.6 in".
std::string Inches(double inches) {
    // Written as the plan writes every number, with a point whatever the process's locale.
    return Amount(inches, 2) + " in";
}

int ColorOf(const DesignValue& value) {
    return static_cast<int>(RoundHalfEven(value.ToNumber().value_or(0)));
}

// The repeats, each the one before and the growth step, as the schedule sums them, as many as
// the rug really takes: their sum and the last, with the first `listed` of them kept.
struct Repeats {
    long long count = 0;
    double sum = 0;
    double last = 0;
    std::vector<double> listed;
};

Repeats RepeatsOf(const PreparedRug& rug, int listed) {
    Repeats r;
    r.count = TrueRepeatCount(rug.numbers, rug.schedule);
    RepeatWalk repeats(rug.schedule.FirstRepeat, rug.growthStep);
    for (long long k = 1; k <= r.count; ++k) {
        const double repeat = k > 1 ? repeats.Next() : repeats.Repeat();
        r.sum += repeat;
        if (k <= listed)
            r.listed.push_back(repeat);
    }
    r.last = repeats.Repeat();
    return r;
}

// Where the joins between strips fall across the rug: each pick lays the rug's width of strip,
// so a join at `laid` inches along the strip lies `laid` modulo the width from the selvedge the
// pick began at. Those near either selvedge are counted, and the first picks they end named.
void FindSelvedgeJoins(const PreparedRug& rug, long long strips, CuttingPlan& plan) {
    const double width = rug.numbers.RugWidth;
    const double picks = std::ceil(PickCount(rug.numbers) - 1e-9);
    double laid = 0;
    RepeatWalk repeats(rug.schedule.FirstRepeat, rug.growthStep);
    for (long long k = 1; k < strips && k <= kMostStripsListed; ++k) {
        laid += k > 1 ? repeats.Next() : repeats.Repeat();
        const double pick = std::floor(laid / width);
        if (pick >= picks)
            break;
        ++plan.joins;
        const double across = laid - pick * width;
        if (std::min(across, width - across) >= kNearSelvedge)
            continue;
        ++plan.selvedgeJoins;
        if (plan.selvedgeJoinPicks.size() < kSelvedgeJoinPicksNamed)
            plan.selvedgeJoinPicks.push_back(
                static_cast<long>(across < width / 2 ? pick : pick + 1));
    }
}

// Adjacent segments of one color, as bands; widths and areas follow.
std::vector<PlanBand> Bands(const RugDesign& d) {
    std::vector<PlanBand> bands;
    for (int i = 1; i <= d.SegmentCount; ++i) {
        const int color = ColorOf(d.ColorNumbers[i]);
        if (BeginsBand(d, i)) {
            PlanBand band;
            band.firstSegment = band.lastSegment = i;
            band.color = color;
            band.rgb = PaletteEntryColor(d, color);
            bands.push_back(std::move(band));
        } else
            bands.back().lastSegment = i;
    }
    return bands;
}

double ShareOf(const RugDesign& d, const PlanBand& band) {
    double share = 0;
    for (int i = band.firstSegment; i <= band.lastSegment; ++i)
        share += *d.SegmentSizes[i].ToNumber();
    return share;
}

// The widths of the pieces a band is cut in: one piece, or as many lengthwise pieces as the
// fabric's width needs, each with seam allowances where they are joined again. None when even
// the most pieces would not fit the fabric.
std::vector<double> PieceWidths(double cutWidth, const PlanOptions& o) {
    int pieces = 1;
    while ((cutWidth + 2 * o.seam * (pieces - 1)) / pieces > o.fabricWidth) {
        if (pieces == kMostPiecesPerBand)
            return {};
        ++pieces;
    }
    return std::vector<double>(static_cast<std::size_t>(pieces),
                               (cutWidth + 2 * o.seam * (pieces - 1)) / pieces);
}

// Whether every figure of the plan is a number that a page can state.
bool AllFinite(const CuttingPlan& plan) {
    bool finite = std::isfinite(plan.bannerLength) && std::isfinite(plan.firstRepeat) &&
                  std::isfinite(plan.lastRepeat) && std::isfinite(plan.stripWidth);
    for (const PlanBand& band : plan.bands)
        finite = finite && std::isfinite(band.area) && std::isfinite(band.cutWidth);
    for (const PlanColor& color : plan.colors)
        finite = finite && std::isfinite(color.area) && std::isfinite(color.fabricToBuy);
    return finite;
}

// A piece of fabric to cut: its width across the fabric and its length along it.
struct Piece {
    double width = 0;
    double length = 0;
};

// The length of fabric the pieces of one color are cut from: the longest first, each set across
// the fabric's width beside the pieces already there, where it fits, or in a new stretch of
// fabric as long as it is.
double FabricToBuy(std::vector<Piece> pieces, double fabricWidth) {
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.length != b.length ? a.length > b.length : a.width > b.width;
    });
    struct Stretch {
        double roomLeft;
        double length;
    };
    std::vector<Stretch> stretches;
    for (const Piece& piece : pieces) {
        auto fits = std::find_if(stretches.begin(), stretches.end(),
                                 [&](const Stretch& s) { return s.roomLeft >= piece.width; });
        if (fits == stretches.end())
            stretches.push_back({fabricWidth - piece.width, piece.length});
        else
            fits->roomLeft -= piece.width;
    }
    double length = 0;
    for (const Stretch& stretch : stretches)
        length += stretch.length;
    return length;
}

// The band's width across the banner at strip `strip` (from 0) of `strips`, the `extra` strips
// of a sample and headers first, each like the first: the bands widen (or narrow) evenly from
// their first strip to their last.
double WidthAt(const PlanBand& band, long long strip, long long strips, long long extra) {
    const long long rugStrips = strips - extra;
    if (strip < extra || rugStrips < 2)
        return band.firstWidth;
    const double along = static_cast<double>(strip - extra) / static_cast<double>(rugStrips - 1);
    return band.firstWidth + (band.lastWidth - band.firstWidth) * along;
}

// The widths of a band's lengths of `perLength` strips each, each cut at its own widest and the
// band's seam allowances.
std::vector<double> LengthWidths(const PlanBand& band, long long strips, long long extra,
                                 long long perLength) {
    const double seams = band.cutWidth - std::max(band.firstWidth, band.lastWidth);
    std::vector<double> widths;
    for (long long first = 0; first < strips; first += perLength) {
        const long long last = std::min(strips, first + perLength) - 1;
        // A band as wide all along is cut at its cut width, to the last digit.
        widths.push_back(band.firstWidth == band.lastWidth
                             ? band.cutWidth
                             : std::max(WidthAt(band, first, strips, extra),
                                        WidthAt(band, last, strips, extra)) +
                                   seams);
    }
    return widths;
}

// The pieces a band is cut in. Narrower than the fabric: as many lengths side by side as the
// fabric's width holds, each cut at its own width (a tapering band's narrow lengths are narrow),
// joined end to end on strip lines, each with a seam allowance at both ends where there is more
// than one. Wider: lengthwise pieces the banner's length, joined side by side.
std::vector<Piece> PiecesOf(PlanBand& band, long long strips, long long extra, double stripWidth,
                            const PlanOptions& o) {
    if (band.cutWidth <= o.fabricWidth) {
        constexpr double kRounding = 1e-9;
        long long perLength = std::max(strips, 1LL);
        band.lengthWidths = {band.cutWidth};
        if (band.firstWidth == band.lastWidth) {
            // As wide all along: as many as the fabric's width holds.
            const long long across = std::clamp(
                static_cast<long long>(std::floor(o.fabricWidth / band.cutWidth)), 1LL, perLength);
            perLength = (perLength + across - 1) / across;
            band.lengthWidths = LengthWidths(band, std::max(strips, 1LL), extra, perLength);
        }
        // More lengths are shorter ones, for as long as they still lie side by side.
        for (long long count = 2; band.firstWidth != band.lastWidth && count <= strips &&
                                  count <= kMostPiecesPerBand && perLength > 1;
             ++count) {
            const long long per = (strips + count - 1) / count;
            if (per == perLength)
                continue;
            std::vector<double> widths = LengthWidths(band, strips, extra, per);
            double across = 0;
            for (double width : widths)
                across += width;
            if (across > o.fabricWidth + kRounding)
                break;
            perLength = per;
            band.lengthWidths = std::move(widths);
        }
        band.lengths = static_cast<int>(band.lengthWidths.size());
        band.stripsPerLength = static_cast<int>(perLength);
        band.lengthToCut =
            static_cast<double>(perLength) * stripWidth + (band.lengths > 1 ? 2 * o.seam : 0);
        std::vector<Piece> pieces;
        for (double width : band.lengthWidths)
            pieces.push_back({width, band.lengthToCut});
        return pieces;
    }
    band.lengths = 1;
    band.stripsPerLength = static_cast<int>(strips);
    band.lengthToCut = band.length;
    band.lengthWidths = {band.cutWidth};
    std::vector<Piece> pieces;
    for (double width : PieceWidths(band.cutWidth, o))
        pieces.push_back({width, band.length});
    return pieces;
}

} // namespace

PlanOptions PlanOptionsOn(const LoomSettings& loom) {
    PlanOptions options;
    options.loom = loom;
    return options;
}

double JoinAllowance(const PlanOptions& options, double stripWidth) {
    switch (options.join) {
    case JoinMethod::Bias:
        return stripWidth;
    case JoinMethod::Overlap:
        return options.overlap;
    case JoinMethod::Slit:
        return kSlitJoinLength;
    }
    return 0;
}

std::string JoinMethodName(const PlanOptions& options) {
    switch (options.join) {
    case JoinMethod::Bias:
        return "sewn on the bias";
    case JoinMethod::Overlap:
        return "overlapped " + Inches(options.overlap);
    case JoinMethod::Slit:
        return "slit and looped";
    }
    return {};
}

double CutStripLength(double repeat, const PlanOptions& options, double stripWidth) {
    return repeat * (1 + options.loom.takeUp) + JoinAllowance(options, stripWidth);
}

bool BeginsBand(const RugDesign& design, int segment) {
    return segment == 1 ||
           ColorOf(design.ColorNumbers[segment]) != ColorOf(design.ColorNumbers[segment - 1]);
}

namespace {

std::optional<CuttingPlan> BuildPlan(const RugDesign& design, const PlanOptions& options,
                                     std::string& problem, const Fabrics& fabrics,
                                     int stripsListed) {
    const PreparedRug rug = PrepareRug(design);
    if (auto fault = TryDrawing(design, rug)) {
        problem = fault->text;
        return std::nullopt;
    }
    if (!(options.seam >= 0) || !(options.fabricWidth > 2 * options.seam) ||
        !std::isfinite(options.fabricWidth)) {
        problem = "The fabric must be wider than two seam allowances, and the seam not below 0";
        return std::nullopt;
    }
    if (!(options.loom.sample >= 0 && options.loom.headers >= 0 &&
          std::isfinite(options.loom.sample + options.loom.headers))) {
        problem = "A sample and headers must be lengths of 0 in or more";
        return std::nullopt;
    }
    if (!(options.loom.takeUp >= 0 && options.loom.takeUp <= kMostTakeUp) ||
        !(options.overlap >= 0 && options.overlap <= kMostOverlap)) {
        problem = "The take-up must be from 0 to 50%, and an overlap from 0 to 12 in";
        return std::nullopt;
    }

    const RugNumbers& n = rug.numbers;
    const Repeats repeats = RepeatsOf(rug, stripsListed);

    CuttingPlan plan;
    plan.stripCount = static_cast<int>(repeats.count);
    plan.summaryRepeatCount = rug.schedule.RepeatCount;
    plan.stripWidth = n.StripWidth;
    // A sample and the headers are woven from strips like the first, cut from the banner's
    // start: as many as their picks take.
    const double extraWoven = options.loom.sample + 2 * options.loom.headers;
    plan.extraPicks = static_cast<long>(std::ceil(extraWoven * n.PicksPerInch - 1e-9));
    const long long extra =
        extraWoven > 0 ? static_cast<long long>(std::ceil(static_cast<double>(plan.extraPicks) *
                                                          n.RugWidth / rug.schedule.FirstRepeat))
                       : 0;
    plan.extraStrips = static_cast<int>(extra);
    plan.bannerLength = n.StripWidth * static_cast<double>(repeats.count + extra);
    plan.firstRepeat = rug.schedule.FirstRepeat;
    plan.lastRepeat = repeats.last;
    plan.firstStrip = CutStripLength(plan.firstRepeat, options, n.StripWidth);
    plan.lastStrip = CutStripLength(plan.lastRepeat, options, n.StripWidth);
    plan.options = options;
    const double stretch = 1 + options.loom.takeUp;
    const double allowance = JoinAllowance(options, n.StripWidth);
    plan.bands = Bands(design);
    std::vector<double> shares;
    for (const PlanBand& band : plan.bands)
        shares.push_back(ShareOf(design, band));

    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        PlanBand& band = plan.bands[b];
        const double share = shares[b];
        // The strip's ends, where the join's allowance goes: the first band's start and the
        // last band's end.
        const double ends =
            ((b == 0 ? 1 : 0) + (b + 1 == plan.bands.size() ? 1 : 0)) * allowance / 2;
        band.firstWidth = (share * plan.firstRepeat * stretch) / 100 + ends;
        band.lastWidth = (share * plan.lastRepeat * stretch) / 100 + ends;
        band.length = plan.bannerLength;
        band.area =
            ((share * repeats.sum * stretch) / 100 + ends * static_cast<double>(repeats.count)) *
                plan.stripWidth +
            static_cast<double>(extra) * band.firstWidth * plan.stripWidth;
        const int joinedEdges = (b > 0) + (b + 1 < plan.bands.size());
        band.cutWidth = std::max(band.firstWidth, band.lastWidth) + joinedEdges * options.seam;
        band.fabric = FabricName(fabrics, band.color);
        const double narrowest =
            std::min(band.firstWidth, band.lastWidth) + joinedEdges * options.seam;
        band.tooNarrow = narrowest < 3 * options.seam;
        if (band.tooNarrow)
            plan.advice.push_back(
                "Band " + std::to_string(b + 1) + " (color " + std::to_string(band.color) +
                ") is too narrow to sew: cut " + Inches(narrowest) +
                " wide where narrowest, under three seam allowances (" + Inches(3 * options.seam) +
                "). Fewer segments, or a larger repeat ratio, make its band wider.");
    }

    for (const PlanBand& band : plan.bands) {
        auto color = std::find_if(plan.colors.begin(), plan.colors.end(),
                                  [&](const PlanColor& c) { return c.color == band.color; });
        if (color == plan.colors.end())
            color = plan.colors.insert(
                plan.colors.end(),
                PlanColor{band.color, band.rgb, 0, 0, band.fabric, 0, std::nullopt, std::nullopt});
        color->area += band.area;
    }
    for (PlanColor& color : plan.colors) {
        // A fabric on hand of another width is laid out across its own width.
        PlanOptions own = options;
        const auto fabric = fabrics.find(color.color);
        if (fabric != fabrics.end()) {
            if (fabric->second.onHandWidth &&
                fabric->second.onHandWidth->Inches() > 2 * options.seam)
                own.fabricWidth = fabric->second.onHandWidth->Inches();
            if (fabric->second.onHand)
                color.onHand = fabric->second.onHand->Inches();
            if (fabric->second.weight)
                color.grams = color.area * fabric->second.weight->GramsPerSquareInch();
        }
        color.fabricWidth = own.fabricWidth;
        std::vector<Piece> pieces;
        for (PlanBand& band : plan.bands) {
            if (band.color != color.color)
                continue;
            const std::vector<Piece> cut =
                PiecesOf(band, repeats.count + extra, extra, plan.stripWidth, own);
            if (cut.empty()) {
                problem = "The fabric is too narrow for the banner: a band of color " +
                          std::to_string(band.color) + " would be cut in more than " +
                          std::to_string(kMostPiecesPerBand) + " pieces";
                return std::nullopt;
            }
            pieces.insert(pieces.end(), cut.begin(), cut.end());
        }
        color.fabricToBuy = FabricToBuy(pieces, own.fabricWidth);
    }
    plan.warp.ends = static_cast<long>(std::ceil(n.RugWidth * options.loom.endsPerInch - 1e-9));
    plan.warp.length = (n.RugLength + extraWoven) * (1 + options.loom.warpTakeUp) +
                       2 * options.loom.fringe + options.loom.loomWaste;
    plan.warp.yarn = static_cast<double>(plan.warp.ends) * plan.warp.length;
    if (!AllFinite(plan)) {
        problem = "The banner's measures are too large to work out: make the rug smaller or the "
                  "repeat ratio less extreme";
        return std::nullopt;
    }

    FindSelvedgeJoins(rug, repeats.count, plan);
    plan.strips.reserve(repeats.listed.size());
    for (double repeat : repeats.listed) {
        PlanStrip strip{CutStripLength(repeat, options, n.StripWidth), {}};
        // The first color starts at the strip's end, its join's allowance before the repeat.
        double position = 0;
        for (std::size_t b = 0; b < plan.bands.size(); ++b) {
            strip.colorStarts.emplace_back(plan.bands[b].color, position);
            position += (shares[b] * repeat * stretch) / 100 + (b == 0 ? allowance / 2 : 0);
        }
        plan.strips.push_back(std::move(strip));
    }
    return plan;
}

// Whether the fabrics on hand make the design at `length` inches long.
bool StashMakes(RugDesign design, double length, const PlanOptions& options,
                const Fabrics& fabrics) {
    design.RugLength = DesignValue::Number(length);
    std::string problem;
    const auto plan = BuildPlan(design, options, problem, fabrics, 0);
    return plan && std::all_of(plan->colors.begin(), plan->colors.end(),
                               [](const PlanColor& c) { return c.Shortfall() <= 0; });
}

// The longest rug the stash makes, to a tenth of an inch: a longer rug takes more strips, and no
// less of any fabric.
double LongestRug(const RugDesign& design, double length, const PlanOptions& options,
                  const Fabrics& fabrics) {
    constexpr double kTenth = 0.1;
    double made = 0;
    double unmade = length;
    if (StashMakes(design, length, options, fabrics)) {
        made = length;
        unmade = 2 * length;
        for (int doubling = 0; doubling < 20 && StashMakes(design, unmade, options, fabrics);
             ++doubling) {
            made = unmade;
            unmade = 2 * unmade;
        }
    }
    constexpr double kHundredth = 0.01;
    while (unmade - made > kHundredth) {
        const double middle = (made + unmade) / 2;
        (StashMakes(design, middle, options, fabrics) ? made : unmade) = middle;
    }
    // The search closes in from below on a length that is whole more often than not.
    const double nearest = std::round(made / kTenth) * kTenth;
    if (nearest > made && StashMakes(design, nearest, options, fabrics))
        return nearest;
    return std::floor(made / kTenth) * kTenth;
}

} // namespace

std::optional<CuttingPlan> MakeCuttingPlan(const RugDesign& design, const PlanOptions& options,
                                           std::string& problem, const Fabrics& fabrics) {
    auto plan = BuildPlan(design, options, problem, fabrics, kMostStripsListed);
    if (plan && std::any_of(plan->colors.begin(), plan->colors.end(),
                            [](const PlanColor& c) { return c.onHand.has_value(); })) {
        // A color that says nothing on hand has none, for the longest rug: said so, not passed
        // over.
        Fabrics stash = fabrics;
        for (const PlanColor& color : plan->colors)
            if (!color.onHand) {
                plan->colorsWithoutAmount.push_back(color.color);
                stash[color.color].onHand = FabricAmount{0, "in"};
            }
        plan->longestRug =
            LongestRug(design, design.RugLength.ToNumber().value_or(0), options, stash);
    }
    return plan;
}
