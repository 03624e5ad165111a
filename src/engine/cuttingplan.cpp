#include "cuttingplan.h"

#include "drawrug.h"
#include "repeatschedule.h"

#include <algorithm>
#include <cmath>

namespace {

// More pieces of one band than this would mean a fabric far too narrow to plan with.
constexpr int kMostPiecesPerBand = 1000;

int ColorOf(const DesignValue& value) {
    return static_cast<int>(RoundHalfEven(value.ToNumber().value_or(0)));
}

// The lengths of the repeats, each the one before and the growth step, as the schedule sums them.
std::vector<double> RepeatLengths(const PreparedRug& rug) {
    const RepeatSchedule& s = rug.schedule;
    std::vector<double> lengths;
    lengths.reserve(static_cast<std::size_t>(s.RepeatCount));
    double repeat = s.FirstRepeat;
    for (int k = 1; k <= s.RepeatCount; ++k) {
        if (k > 1)
            repeat = repeat + rug.growthStep;
        lengths.push_back(repeat);
    }
    return lengths;
}

// Adjacent segments of one color, as bands; widths and areas follow.
std::vector<PlanBand> Bands(const RugDesign& d) {
    std::vector<PlanBand> bands;
    for (int i = 1; i <= d.SegmentCount; ++i) {
        const int color = ColorOf(d.ColorNumbers[i]);
        if (bands.empty() || bands.back().color != color)
            bands.push_back({i, i, color, PaletteEntryColor(d, color), 0, 0, 0, 0, 0, {}});
        else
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

// The length of fabric the pieces of one color are cut from: pieces as long as the banner,
// widest first, set side by side across the fabric's width as long as they fit.
double FabricToBuy(std::vector<double> widths, double pieceLength, double fabricWidth) {
    std::sort(widths.rbegin(), widths.rend());
    std::vector<double> roomLeft; // across each length of fabric already taken
    for (double width : widths) {
        auto fits = std::find_if(roomLeft.begin(), roomLeft.end(),
                                 [width](double room) { return room >= width; });
        if (fits == roomLeft.end())
            roomLeft.push_back(fabricWidth - width);
        else
            *fits -= width;
    }
    return static_cast<double>(roomLeft.size()) * pieceLength;
}

} // namespace

std::optional<CuttingPlan> MakeCuttingPlan(const RugDesign& design, const PlanOptions& options,
                                           std::string& problem, const Fabrics& fabrics) {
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

    const RugNumbers& n = rug.numbers;
    const RepeatSchedule& s = rug.schedule;
    const std::vector<double> repeats = RepeatLengths(rug);
    double sumOfRepeats = 0;
    for (double repeat : repeats)
        sumOfRepeats += repeat;

    CuttingPlan plan;
    plan.stripCount = s.RepeatCount;
    plan.stripWidth = n.StripWidth;
    plan.bannerLength = s.BannerLength;
    plan.firstRepeat = repeats.front();
    plan.lastRepeat = repeats.back();
    plan.options = options;
    plan.bands = Bands(design);
    std::vector<double> shares;
    for (const PlanBand& band : plan.bands)
        shares.push_back(ShareOf(design, band));

    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        PlanBand& band = plan.bands[b];
        const double share = shares[b];
        band.firstWidth = (share * plan.firstRepeat) / 100;
        band.lastWidth = (share * plan.lastRepeat) / 100;
        band.length = plan.bannerLength;
        band.area = (share * sumOfRepeats) / 100 * plan.stripWidth;
        const int joinedEdges = (b > 0) + (b + 1 < plan.bands.size());
        band.cutWidth = std::max(band.firstWidth, band.lastWidth) + joinedEdges * options.seam;
        band.fabric = FabricName(fabrics, band.color);
    }

    for (const PlanBand& band : plan.bands) {
        auto color = std::find_if(plan.colors.begin(), plan.colors.end(),
                                  [&](const PlanColor& c) { return c.color == band.color; });
        if (color == plan.colors.end())
            color = plan.colors.insert(plan.colors.end(),
                                       PlanColor{band.color, band.rgb, 0, 0, band.fabric});
        color->area += band.area;
    }
    for (PlanColor& color : plan.colors) {
        std::vector<double> widths;
        for (const PlanBand& band : plan.bands) {
            if (band.color != color.color)
                continue;
            const std::vector<double> pieces = PieceWidths(band.cutWidth, options);
            if (pieces.empty()) {
                problem = "The fabric is too narrow for the banner: a band of color " +
                          std::to_string(band.color) + " would be cut in more than " +
                          std::to_string(kMostPiecesPerBand) + " pieces";
                return std::nullopt;
            }
            widths.insert(widths.end(), pieces.begin(), pieces.end());
        }
        color.fabricToBuy = FabricToBuy(widths, plan.bannerLength, options.fabricWidth);
    }
    if (!AllFinite(plan)) {
        problem = "The banner's measures are too large to work out: make the rug smaller or the "
                  "repeat ratio less extreme";
        return std::nullopt;
    }

    plan.strips.reserve(repeats.size());
    for (double repeat : repeats) {
        PlanStrip strip{repeat, {}};
        double position = 0;
        for (std::size_t b = 0; b < plan.bands.size(); ++b) {
            strip.colorStarts.emplace_back(plan.bands[b].color, position);
            position += (shares[b] * repeat) / 100;
        }
        plan.strips.push_back(std::move(strip));
    }
    return plan;
}
