#pragma once

#include "model/fabrics.h"
#include "model/loomsettings.h"
#include "model/palette.h"
#include "model/rugdesign.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// How to piece the banner the rug's strips are cut from, and how much of each fabric to buy.
//
// Each repeat is one strip, StripWidth wide, cut across the banner; along a strip the segments
// follow in order, each its share of the repeat and the take-up, the first and the last band also
// half of the join's allowance at their end, so that the strips sewn end to end weave the repeat
// drawn. So the banner is pieced from one band per segment, side by side, each as long
// as the banner and as wide as its share of each repeat: a rectangle without a shwoosh, a band
// that widens (or narrows) evenly with one. Adjacent segments of one color make one band, so
// the plan of a design does not depend on how its segments are divided. Lengths are inches.

// How one strip is joined to the next, each taking its own length of strip.
enum class JoinMethod {
    Bias,    // sewn on the bias: the ends overlap in a square the strip's width, sewn across it
    Overlap, // the ends overlapped in the shed, `overlap` long, and woven double
    Slit,    // slit-and-loop: a slit near each end, one end looped through the other
};

// A weaver's usual overlap, and what a slit-and-loop join takes: an inch at each end.
inline constexpr double kUsualOverlap = 1;
inline constexpr double kSlitJoinLength = 2;

struct PlanOptions {
    double fabricWidth = 45; // the width of the fabric bought
    double seam = 0.25;      // the allowance on each edge where two bands are sewn together
    JoinMethod join = JoinMethod::Bias;
    double overlap = kUsualOverlap; // the overlap of JoinMethod::Overlap
    // The loom the strips are cut for: their take-up, the sample and headers woven from strips
    // like the first, and the warp (its sett, its own take-up, the fringe and the loom waste).
    LoomSettings loom;
};

// The warp a rug is woven on.
struct PlanWarp {
    long ends = 0;     // the sett across the rug's width, rounded up
    double length = 0; // each end: the rug's length with take-up, two fringes and loom waste
    double yarn = 0;   // all the ends, in inches
};

// The plan's usual options for strips cut on `loom`.
PlanOptions PlanOptionsOn(const LoomSettings& loom);

// The length of strip one join takes.
double JoinAllowance(const PlanOptions& options, double stripWidth);

// "sewn on the bias", "overlapped 1 in", "slit and looped".
std::string JoinMethodName(const PlanOptions& options);

// The strip a weaver cuts for a repeat of `repeat` inches in the drawing: the repeat and the
// take-up, and the join's allowance.
double CutStripLength(double repeat, const PlanOptions& options, double stripWidth);

struct PlanBand {
    int firstSegment = 0; // the design's segments the band is made of
    int lastSegment = 0;
    int color = 0;         // palette number
    Rgb rgb = kBlack;      // the color it shows
    double firstWidth = 0; // across the banner at the first strip, take-up and joins included
    double lastWidth = 0;  // and at the last
    double length = 0;     // the banner's length
    double area = 0;       // the band's own area, without seams
    double cutWidth = 0;   // the width to cut: the widest width and the seam allowances
    std::string fabric;    // the name of its fabric, or the empty text
    // A band narrower than the fabric is cut as `lengths` lengths laid side by side across it,
    // each holding `stripsPerLength` strips (the last may hold fewer), and joined end to end
    // where one strip ends and the next begins, so that no strip has a seam of its own.
    int lengths = 1;
    int stripsPerLength = 0;
    double lengthToCut = 0; // each length with the allowances of its joins
    // Each length's width, seam allowances included, in the order the strips are woven: all
    // `cutWidth` for a band as wide at both ends, narrower at a tapering band's narrow end.
    std::vector<double> lengthWidths;
    // Narrower, where it is cut narrowest, than three seam allowances: too narrow to sew.
    bool tooNarrow = false;
};

struct PlanColor {
    int color = 0;
    Rgb rgb = kBlack;
    double area = 0;        // of all its bands, without seams
    double fabricToBuy = 0; // length of fabric, `fabricWidth` wide, that its pieces are cut from,
                            // before it is rounded up to what a shop sells (ShopLength)
    std::string fabric;     // the name of its fabric, or the empty text
    double fabricWidth = 0; // the width its pieces are laid across: the plan's, or its own
    std::optional<double> onHand; // the length the weaver has, when the fabric file says
    std::optional<double> grams;  // what its strips weigh, when the fabric file gives a weight
    double Shortfall() const { return onHand ? std::max(0.0, fabricToBuy - *onHand) : 0; }
};

struct PlanStrip {
    double length = 0; // as cut: CutStripLength
    // Where each color starts along the strip, from its first end: one start for each band, in
    // the bands' order.
    std::vector<std::pair<int, double>> colorStarts;
};

struct CuttingPlan {
    int stripCount = 0; // the repeats the rug really takes
    // The repeats the summary under the rug states: it stops counting at 10000.
    int summaryRepeatCount = 0;
    double stripWidth = 0;
    double bannerLength = 0;
    double firstRepeat = 0;
    double lastRepeat = 0; // the length of the last repeat, in the drawing
    // The picks of the sample and the headers, and the strips like the first cut for them: the
    // banner's first strips.
    long extraPicks = 0;
    int extraStrips = 0;
    double firstStrip = 0; // the strips cut for them: CutStripLength
    double lastStrip = 0;
    PlanOptions options;
    std::vector<PlanBand> bands;   // side by side, in segment order
    std::vector<PlanColor> colors; // in the order the colors first appear
    // In the order they are woven; a rug of more strips than a list is worth lists its first
    // kMostStripsListed only.
    std::vector<PlanStrip> strips;
    // What the weaver should know before cutting: bands too narrow to sew, and what would widen
    // them.
    std::vector<std::string> advice;
    // The longest rug of this design, in inches, that the fabrics on hand make, when the fabric
    // file says what is on hand of any color it uses; the colors that say nothing on hand are
    // taken as none then, and named.
    std::optional<double> longestRug;
    std::vector<int> colorsWithoutAmount;
    PlanWarp warp;
    // The joins between strips that fall in the rug, those of them within kNearSelvedge of a
    // selvedge, where the strip turns and a join is bulky and weak, and the picks the first of
    // those end.
    int joins = 0;
    int selvedgeJoins = 0;
    std::vector<long> selvedgeJoinPicks;
};

inline constexpr double kNearSelvedge = 1;
inline constexpr std::size_t kSelvedgeJoinPicksNamed = 5;

// Whether segment `segment` (from 1) begins a band: the first segment, or one whose color is not
// the segment's before it. Where a band begins, the strip has a seam.
bool BeginsBand(const RugDesign& design, int segment);

inline constexpr int kMostStripsListed = 100000;

// The plan of a design, its colors named after `fabrics`, or the plain message of a design that
// cannot be drawn (or whose options make no sense) in `problem`.
std::optional<CuttingPlan> MakeCuttingPlan(const RugDesign& design, const PlanOptions& options,
                                           std::string& problem, const Fabrics& fabrics = {});
