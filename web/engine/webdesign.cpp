/*
 * Keeps one rug design in memory with the loom and fabrics read beside it, and answers requests
 * about it through the model and engine, handing back text, pixels or a refusal. From an edit, an
 * empty optional means there is nothing to complain of, and a string is the message to show. Drawn
 * pictures share one buffer, so each overwrites the last. Search results and the picks laid for
 * the loom outlive the call that made them. Each is kept with the text it was made from, which is
 * compared before a result is taken or laid picks are read, so edits need not clear them.
 */
#include "webdesign.h"

#include "editors/designrules.h"
#include "engine/looks/findreport.h"
#include "engine/looks/lookvalues.h"
#include "engine/loom/picksreport.h"
#include "engine/plan/cuttingplan.h"
#include "engine/plan/plandrawing.h"
#include "engine/plan/planreport.h"
#include "engine/trace/drawnreports.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/listingsurface.h"
#include "engine/trace/pixelsurface.h"
#include "model/designfile.h"
#include "model/loomsettings.h"
#include "model/numberchars.h"
#include "model/palette.h"
#include "model/starterdesign.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>

namespace {

// A twip is 1/1440 of an inch, so a pixel is 1440 / 96 = 15 of them.
constexpr double kTwipsPerPixel = 15; // a pixel at 96 to the inch

PlanUnits UnitsOf(bool centimeters) {
    return centimeters ? PlanUnits::Centimeters : PlanUnits::Inches;
}

} // namespace

WebDesign::WebDesign() : m_design(FreshDesign()) {
    SetStarterDesign(m_design);
}

// Everything is read into a local first and moved in once the read succeeds, so a failure leaves
// the design, its name, the loom and the fabrics as they were.
std::optional<std::string> WebDesign::Open(const std::string& bytes, const std::string& name,
                                           const BesideBytes& beside) {
    KeptDesign read;
    if (auto error = ReadKeptDesign(bytes, name, beside, read))
        return error->Describe();
    m_kept = std::move(read);
    // This empties m_kept.design; from here on m_design is the one to read and change, and m_kept
    // serves for the loom, the fabrics and their faults.
    m_design = std::move(m_kept.design);
    m_name = name;
    return std::nullopt;
}

// On failure the loom and both output strings stay untouched. On success the new take-up changes
// the loom settings that go into LaidFor, which is how picks laid for the old loom come to be laid
// again.
std::optional<std::string> WebDesign::TakeUpFromSample(long picks, double used,
                                                       const std::optional<std::string>& loomFile,
                                                       std::string& newLoomFile,
                                                       std::string& said) {
    const auto width = FieldOf(m_design, ValueField::RugWidth).ToNumber();
    std::string problem;
    const auto takeUp = TakeUpOfSample(picks, used, width.value_or(0), problem);
    if (!takeUp)
        return problem;
    // The old take-up has to be saved before it is overwritten, because the sentence in `said`
    // compares the two.
    const double before = m_kept.loom.takeUp;
    m_kept.loom.takeUp = *takeUp;
    // Written after the new take-up is set, since the text is made from m_kept.loom. With no loom
    // file given, it is laid over an empty text.
    newLoomFile = LoomFileTextOver(loomFile.value_or(std::string()), m_kept.loom);
    // As calibrate says it: what strips cut for the old take-up come out as, woven.
    const double off = (1 + before) / (1 + *takeUp) - 1;
    // Going from a take-up of 0.05 to 0.10 gives 1.05 / 1.10 - 1, about -0.045, so old strips come
    // out some 4.5% short. From 0.10 to 0.05 it is about +0.048, or 4.8% long. An unchanged
    // take-up gives exactly 0 and the second sentence is left out.
    said =
        "Take-up " + Amount(*takeUp * 100, 1) + "%." +
        (off == 0 ? std::string()
                  : " Strips cut for the old take-up come out " + Amount(std::abs(off) * 100, 1) +
                        "% " + (off < 0 ? "short" : "long") + ".");
    return std::nullopt;
}

std::vector<std::string> WebDesign::SideFaults() const {
    std::vector<std::string> faults;
    for (const auto& fault : {m_kept.fabricsFault, m_kept.loomFault})
        if (fault)
            faults.push_back(fault->Describe());
    return faults;
}

std::string WebDesign::FileBytes() const {
    return DesignFileText(m_design);
}

std::string WebDesign::Value(ValueField field) const {
    return FieldOf(m_design, field).PlainForm();
}

// NumberRefusal must run first: the parsed number is dereferenced unchecked, which relies on
// unreadable text having been refused already.
std::optional<std::string> WebDesign::SetValue(ValueField field, const std::string& typed) {
    if (auto refusal = NumberRefusal(field, typed))
        return refusal;
    return ApplyValues(m_design, {{field, *ParseDecimalNumber(typed)}});
}

// The stepped number is turned back into text and sent through SetValue, so an arrow press meets
// the same checks and messages as typing.
std::optional<std::string> WebDesign::StepValue(ValueField field, int steps) {
    const ValueFieldInfo& info = InfoOf(field);
    const auto now = FieldOf(m_design, field).ToNumber();
    if (!now)
        return std::string("Not a number       Try again");
    char text[32];
    const char* end = ShortestChars(text, text + sizeof text,
                                    SteppedValue(*now, info.step, info.relativeStep, steps));
    // The length comes from the end pointer, so the buffer needs no terminating zero.
    return SetValue(field, std::string(text, static_cast<std::size_t>(end - text)));
}

int WebDesign::SegmentCount() const {
    return m_design.SegmentCount;
}

// The caller keeps `segment` from 0 up to one below SegmentCount. A size that is not a number
// reads as 0.
double WebDesign::SegmentSize(int segment) const {
    return m_design.SegmentSizes[static_cast<std::size_t>(segment)].ToNumber().value_or(0);
}

int WebDesign::SegmentColor(int segment) const {
    return static_cast<int>(
        m_design.ColorNumbers[static_cast<std::size_t>(segment)].ToNumber().value_or(0));
}

// Sizes and colors are paired by position up to the end of the shorter list: three sizes with two
// colors make two segments.
std::optional<std::string> WebDesign::SetSegments(const std::vector<double>& sizes,
                                                  const std::vector<int>& colors) {
    std::vector<SegmentEdit> segments;
    for (std::size_t i = 0; i < sizes.size() && i < colors.size(); ++i)
        segments.push_back({sizes[i], static_cast<double>(colors[i])});
    return ApplySegments(m_design, segments);
}

// A negative row is ignored without a message, and has to be caught before the cast, which would
// turn -1 into a huge index. A nudge that cannot be made is answered with the design's own message
// about bad sizes.
std::optional<std::string> WebDesign::NudgeSize(int row, double size) {
    if (row < 0)
        return std::nullopt;
    const auto nudged = NudgeSegment(SegmentsOf(m_design), static_cast<std::size_t>(row), size);
    if (!nudged)
        return m_design.MsgBadSizes.PlainForm();
    return ApplySegments(m_design, nudged->segments);
}

// One color is changed in a copy of the list, and the whole list is then applied, so this edit
// passes the same rules as SetSegments.
std::optional<std::string> WebDesign::SetColor(int row, int color) {
    std::vector<SegmentEdit> segments = SegmentsOf(m_design);
    if (row < 0 || row >= static_cast<int>(segments.size()))
        return std::nullopt;
    segments[static_cast<std::size_t>(row)].color = color;
    return ApplySegments(m_design, segments);
}

// Unlike NudgeSize, a move that cannot be made returns no message, and the design stays as it is.
std::optional<std::string> WebDesign::Rearrange(int row, SegmentMove move) {
    if (row < 0)
        return std::nullopt;
    const auto rearranged =
        RearrangeSegments(SegmentsOf(m_design), static_cast<std::size_t>(row), move);
    if (!rearranged)
        return std::nullopt;
    return ApplySegments(m_design, *rearranged);
}

// Red goes in the high byte and blue in the low one: 18, 52 and 86 give 0x123456.
std::uint32_t RgbWord(Rgb color) {
    return static_cast<std::uint32_t>(RedOf(color) << 16 | GreenOf(color) << 8 | BlueOf(color));
}

// Colors come from a fresh design built once, on the first call, so they do not depend on the
// design that is open.
std::uint32_t WebDesign::PaletteColor(int entry) {
    static const RugDesign palette = FreshDesign();
    return RgbWord(PaletteEntryColor(palette, entry));
}

std::string WebDesign::Summary() const {
    std::string problem;
    const auto lines = SummaryLines(m_design, problem);
    if (!lines)
        return problem + "\n";
    std::string text;
    for (const std::string& line : *lines)
        text += line + "\n";
    return text;
}

// A design that fails the trial drawing yields just the reason. If listing stops later, the boxes
// already written are kept and the fault follows as the last line.
std::string WebDesign::Boxes() const {
    if (auto fault = TryDrawing(m_design))
        return fault->text + "\n";
    std::ostringstream out;
    const BoxesListed listed = ListBoxes(m_design, kDesignViewPlacement, out);
    return listed.fault ? out.str() + listed.fault->text + "\n" : out.str();
}

std::string WebDesign::Plan(bool centimeters, bool csv) const {
    std::string problem;
    const auto report = PlanReport(m_design, PlanOptionsOn(m_kept.loom), m_kept.fabrics,
                                   UnitsOf(centimeters), csv, problem);
    return report ? *report : problem + "\n";
}

std::optional<std::string> WebDesign::PlanPage(bool centimeters, ListingSurface& page) const {
    std::string problem;
    const auto plan =
        MakeCuttingPlan(m_design, PlanOptionsOn(m_kept.loom), problem, m_kept.fabrics);
    if (!plan)
        return problem;
    DrawCuttingPlan(*plan, page, UnitsOf(centimeters));
    return std::nullopt;
}

// The list arrives in parts that are joined here; a fault is added after whatever was written
// before it.
std::string WebDesign::Picks(long first, long last, bool centimeters, bool csv) const {
    std::string text;
    long listed = 0;
    const auto fault = WritePickList(
        m_design, first, last, UnitsOf(centimeters), m_kept.fabrics, csv,
        [&text](const std::string& part) { text += part; }, listed);
    return fault ? text + *fault + "\n" : text;
}

const std::vector<std::uint8_t>& WebDesign::Picture(int width, int height, double zoom,
                                                    double centreX, double centreY) {
    return Draw(m_design, width, height, zoom, centreX, centreY);
}

namespace {

// The rug fitted in a picture `width` by `height` pixels, two pixels from its edges.
DeviceTransform Fitted(const PreparedRug& rug, int width, int height) {
    // With 30 twips kept clear on each side, a picture 400 pixels wide leaves 400 * 15 - 60 = 5940
    // twips, or 396 pixels, for the rug.
    const double margin = 2 * kTwipsPerPixel;
    return FitRug(rug, margin, margin, width * kTwipsPerPixel - 2 * margin,
                  height * kTwipsPerPixel - 2 * margin);
}

// The drawn width of the rug, in twips, for a placement whose scale is its drawn length.
double Across(const PreparedRug& rug, const DeviceTransform& place) {
    // A scale of 3000 for a rug 30 wide and 60 long gives 3000 * 30 / 60 = 1500 twips across. Both
    // callers turn away a rug without an outline before coming here.
    return place.Scale * rug.numbers.RugWidth / rug.numbers.RugLength;
}

} // namespace

std::pair<double, double> WebDesign::FittedSize(int width, int height) const {
    const PreparedRug rug = PrepareRug(m_design);
    if (!rug.hasOutline)
        return {0, 0};
    const DeviceTransform place = Fitted(rug, width, height);
    return {Across(rug, place) / kTwipsPerPixel, place.Scale / kTwipsPerPixel};
}

// The returned reference is to m_bytes, so it holds one picture until the next is drawn. Clearing
// it first is what makes each early return hand back an empty picture.
const std::vector<std::uint8_t>& WebDesign::Draw(const RugDesign& original, int width, int height,
                                                 double zoom, double centreX, double centreY) {
    m_bytes.clear();
    RugDesign design = original;
    const PreparedRug rug = PrepareRug(design);
    if (rug.fault || !rug.hasOutline || width < 1 || height < 1)
        return m_bytes;
    DeviceTransform place = Fitted(rug, width, height);
    // Magnified about the point asked for, which then stands at the middle of the picture.
    const double length = place.Scale;
    // Taken before place.Scale is magnified, because Across reads that scale; afterwards the zoom
    // would be counted twice.
    const double across = Across(rug, place);
    place.Scale = length * zoom;
    // For 400 pixels, a rug 3000 twips across, zoom 2 and centreX 0.25, the origin is 3000 - 1500
    // = 1500. The rug is then 6000 across, and its quarter point falls at 1500 + 1500 = 3000, the
    // middle of the picture.
    place.OriginX = width * kTwipsPerPixel / 2 - centreX * across * zoom;
    place.OriginY = height * kTwipsPerPixel / 2 - centreY * length * zoom;

    // Both sides are widened before multiplying, so the product is not worked out in int.
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    PixelSurface surface(PixelRows{m_pixels.data(), width, height, width}, kTwipsPerPixel);
    surface.Clear();
    const RugTrace trace = TraceRug(design, rug, surface, place);
    surface.Finish();
    if (trace.fault)
        return m_bytes;
    m_bytes.resize(m_pixels.size() * 4);
    std::uint8_t* at = m_bytes.data();
    // Each word is split into red, green, blue and a full alpha: 0x123456 becomes 18, 52, 86, 255.
    // The casts drop the higher bits.
    for (const std::uint32_t pixel : m_pixels) {
        *at++ = static_cast<std::uint8_t>(pixel >> 16);
        *at++ = static_cast<std::uint8_t>(pixel >> 8);
        *at++ = static_cast<std::uint8_t>(pixel);
        *at++ = 255;
    }
    return m_bytes;
}

// Worked out afresh from the current design on each call, so an index refers to the design as it
// stands. After TakeVariation the same index can mean a different design.
std::vector<Variation> WebDesign::VariationsAround() const {
    const VariationSteps steps = DefaultVariationSteps(m_design);
    if (!VariationsAreFinite(m_design, steps))
        return {};
    return Variations(m_design, steps);
}

const std::vector<std::uint8_t>& WebDesign::VariationPicture(int index, int width, int height) {
    const std::vector<Variation> variations = VariationsAround();
    if (index < 0 || index >= static_cast<int>(variations.size())) {
        m_bytes.clear();
        return m_bytes;
    }
    // Drawn unmagnified and centered. The varied design is a temporary, which is fine because the
    // reference returned is to m_bytes and not to anything in it.
    return Draw(VariedDesign(m_design, variations[static_cast<std::size_t>(index)]), width, height,
                1, 0.5, 0.5);
}

void WebDesign::TakeVariation(int index) {
    const std::vector<Variation> variations = VariationsAround();
    if (index >= 0 && index < static_cast<int>(variations.size()))
        m_design = VariedDesign(m_design, variations[static_cast<std::size_t>(index)]);
}

std::optional<FindQuestion> WebDesign::QuestionFor(const std::string& lookName) const {
    const auto look = LookNamed(lookName);
    if (!look)
        return std::nullopt;
    return QuestionAround(m_design, *look);
}

// All refusals come before m_found and m_searched are replaced, so a refused question leaves the
// earlier results and the report alone.
std::optional<std::string> WebDesign::Find(const std::string& lookName, int top,
                                           std::string& report, const FindAsked& asked) {
    const auto look = LookNamed(lookName);
    if (!look)
        return "The looks are stacked, zigzag, bands and hit-and-miss.";
    if (auto fault = TryDrawing(m_design))
        return fault->text;
    FindQuestion question = QuestionAround(m_design, *look);
    // Asking for 0 gives one result, and asking for 200 gives fifty.
    question.top = std::clamp(top, 1, 50);
    const auto sensible = [](const FindRange& range) {
        return std::isfinite(range.from) && std::isfinite(range.to) && range.from <= range.to;
    };
    // Each range given is checked and then copied over the one in the question; a range left out
    // keeps the value QuestionAround chose. Equal ends are accepted and search a single value.
    for (const auto& [range, into, name] : {std::tuple{asked.shwoosh, &question.shwoosh, "shwoosh"},
                                            std::tuple{asked.ratio, &question.ratio, "ratio"}}) {
        if (!range)
            continue;
        if (!sensible(*range))
            return std::string("The ") + name +
                   "'s range takes two numbers, the first not above the second.";
        *into = *range;
    }
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(asked.holds >= 0 && asked.holds <= kDriftsTried.back()))
        return std::string("Holds takes a percent from 0 to 8.");
    question.holdsWithin = asked.holds;
    m_found = FindLook(m_design, question);
    // Remembers the design searched around, for TakeFound to compare with.
    m_searched = FileBytes();
    report = FoundText(m_found, *look, PrepareRug(m_design).numbers.RugWidth);
    return std::nullopt;
}

std::string WebDesign::FoundFileBytes(int index) const {
    if (index < 0 || index >= static_cast<int>(m_found.size()))
        return {};
    return DesignFileText(WithValues(m_design, m_found[static_cast<std::size_t>(index)].values));
}

// The design must still give the same file text as when it was searched. Undoing an edit makes the
// results takeable again, while taking one that changes the text shuts out the rest until the next
// Find.
bool WebDesign::TakeFound(int index) {
    if (index < 0 || index >= static_cast<int>(m_found.size()) || FileBytes() != m_searched)
        return false;
    m_design = WithValues(m_design, m_found[static_cast<std::size_t>(index)].values);
    return true;
}

// The key for the laid picks. Fabrics are left out because laying does not use them; they are
// passed in later, when checkpoints and booklet parts are worded.
std::string WebDesign::LaidFor() const {
    return FileBytes() + LoomFileText(m_kept.loom);
}

// Reads the laid picks when they match the design and loom, and otherwise traces the rug and
// counts, without laying anything. A fault gives 0, even if some picks were counted before it.
long WebDesign::PickCount() const {
    if (m_instructions && m_instructionsFor == LaidFor())
        return static_cast<long>(m_instructions->picks.size());
    RugDesign design = m_design;
    long picks = 0;
    if (ListPicks(design, 1, std::numeric_limits<long>::max(), [&picks](PickLine&&) { ++picks; }))
        return 0;
    return picks;
}

std::optional<PickLine> WebDesign::PickAt(long number) const {
    // Once the picks are laid for the loom, a pick is read there rather than traced again.
    if (m_instructions && m_instructionsFor == LaidFor()) {
        const auto& picks = m_instructions->picks;
        if (number < 1 || number > static_cast<long>(picks.size()))
            return std::nullopt;
        return picks[static_cast<std::size_t>(number - 1)];
    }
    RugDesign design = m_design;
    std::optional<PickLine> found;
    // The same number as first and last asks for that one pick; if it is not listed, `found` stays
    // empty.
    ListPicks(design, number, number, [&found](PickLine&& line) { found = std::move(line); });
    return found;
}

// Returns a pointer into m_instructions, good until the picks are laid again, or null with the
// reason in `fault`.
const WeavingInstructions* WebDesign::Laid(std::string& fault) {
    // Laid once for a design: every pick and the drift its look tolerates.
    const std::string now = LaidFor();
    // A failure is remembered as well: the key is stored either way, so the same design and loom
    // get the kept fault back without another attempt.
    if (m_instructionsFor != now) {
        RugDesign design = m_design;
        m_laidFault.clear();
        m_instructions = MakeWeavingInstructions(design, kCheckpointPicks, m_laidFault, nullptr,
                                                 PlanOptionsOn(m_kept.loom));
        m_instructionsFor = now;
    }
    fault = m_laidFault;
    return m_instructions ? &*m_instructions : nullptr;
}

std::string WebDesign::CheckpointAhead(long number, bool centimeters) {
    std::string fault;
    const WeavingInstructions* laid = Laid(fault);
    if (!laid)
        return fault;
    // The leading :: calls the free function; without it the name would mean this method.
    return ::CheckpointAhead(*laid, number, UnitsOf(centimeters), m_kept.fabrics);
}

// `opening` is replaced, but parts are added to whatever `parts` already holds.
std::optional<std::string> WebDesign::Booklet(bool centimeters, std::vector<std::string>& opening,
                                              std::vector<BookletPart>& parts) {
    std::string fault;
    const WeavingInstructions* laid = Laid(fault);
    if (!laid)
        return fault;
    if (auto refused = RefusedBooklet(*laid))
        return refused;
    const PlanUnits units = UnitsOf(centimeters);
    opening = BookletOpening(*laid, m_name, kCheckpointPicks, units);
    const std::size_t every = static_cast<std::size_t>(kCheckpointPicks);
    // Both ends of a part are counted in, hence the -1. With 30 picks and a checkpoint every 12,
    // the parts are 0 to 11, 12 to 23 and a short last one, 24 to 29.
    for (std::size_t first = 0; first < laid->picks.size(); first += every)
        parts.push_back(BookletPartOf(*laid, first, std::min(first + every, laid->picks.size()) - 1,
                                      units, m_kept.fabrics));
    return std::nullopt;
}
