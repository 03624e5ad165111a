// The page's way into the engine: the design as an object of the module, its values as numbers
// and text, its pictures as views of RGBA bytes the page copies into a canvas.

#include "model/designfile.h"
#include "model/palette.h"
#include "webdesign.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <limits>
#include <vector>

using emscripten::val;

namespace {

// The six values in the order the workbench shows them: 0 rug width to 5 shwoosh.
std::optional<ValueField> FieldNumbered(int number) {
    if (number < 0 || number >= static_cast<int>(kValueFields.size()))
        return std::nullopt;
    return kValueFields[static_cast<std::size_t>(number)].field;
}

// A pick's number from the page, where numbers are doubles: within what a long holds here.
long PickNumber(double number) {
    constexpr double kLast = static_cast<double>(std::numeric_limits<long>::max());
    return number >= kLast ? std::numeric_limits<long>::max() : static_cast<long>(number);
}

// Nothing as null, a refusal as its text.
val Said(const std::optional<std::string>& text) {
    return text ? val(*text) : val::null();
}

val Bytes(const std::vector<std::uint8_t>& bytes) {
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

std::string Value(const WebDesign& design, int field) {
    const auto known = FieldNumbered(field);
    return known ? design.Value(*known) : std::string();
}

// "Rug width (inches)" and "Edit rug width": a value's label and its control's name.
std::string FieldLabel(int field) {
    const auto known = FieldNumbered(field);
    return known ? LabelOf(*known) : std::string();
}

std::string FieldEditName(int field) {
    const auto known = FieldNumbered(field);
    return known ? EditName(*known) : std::string();
}

val SetValue(WebDesign& design, int field, const std::string& typed) {
    const auto known = FieldNumbered(field);
    if (!known)
        return val("There are six values, 0 to 5.");
    return Said(design.SetValue(*known, typed));
}

// A file's bytes from the page: a Uint8Array (a string would reach here as UTF-8, not as the
// bytes it holds), or null where there is no such file.
std::optional<std::string> FileText(const val& bytes) {
    if (bytes.isNull() || bytes.isUndefined())
        return std::nullopt;
    const auto read = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    return std::string(read.begin(), read.end());
}

// The design's file and the fabric and loom files beside it, each its bytes or null.
val Open(WebDesign& design, const std::string& bytes, const std::string& name, const val& fabrics,
         const val& loom) {
    return Said(design.Open(bytes, name, BesideBytes{FileText(fabrics), FileText(loom), {}}));
}

val StepValue(WebDesign& design, int field, int steps) {
    const auto known = FieldNumbered(field);
    return known ? Said(design.StepValue(*known, steps)) : val::null();
}

// {loom: the loom file's new text, said} or {refusal}; `loomFile` the bytes it came as, or null.
val TakeUpFromSample(WebDesign& design, double picks, double used, const val& loomFile) {
    std::string text;
    std::string said;
    val result = val::object();
    if (auto refusal =
            design.TakeUpFromSample(PickNumber(picks), used, FileText(loomFile), text, said)) {
        result.set("refusal", *refusal);
        return result;
    }
    result.set("loom", val(emscripten::typed_memory_view(
                               text.size(), reinterpret_cast<const std::uint8_t*>(text.data())))
                           .call<val>("slice"));
    result.set("said", said);
    return result;
}

val SideFaults(const WebDesign& design) {
    val faults = val::array();
    for (const std::string& fault : design.SideFaults())
        faults.call<void>("push", fault);
    return faults;
}

// The fabrics as the page lists them: each color's name, own color (0xRRGGBB, or null), what is
// on hand and its weight as the fabric file writes them.
val FabricsShown(const WebDesign& design) {
    val fabrics = val::array();
    for (const auto& [color, fabric] : design.FabricsOf()) {
        val shown = val::object();
        shown.set("color", color);
        shown.set("name", fabric.name);
        shown.set("ownColor", fabric.ownColor ? val(RgbWord(*fabric.ownColor)) : val::null());
        shown.set("onHand", OnHandText(fabric));
        shown.set("weight", fabric.weight ? fabric.weight->Text() : std::string());
        fabrics.call<void>("push", shown);
    }
    return fabrics;
}

// The loom's settings as its file keeps them, each line "take-up 12.5".
val LoomShown(const WebDesign& design) {
    val lines = val::array();
    for (const std::string& line : LoomLines(design.Loom()))
        lines.call<void>("push", line);
    return lines;
}

val SetSegments(WebDesign& design, const val& sizes, const val& colors) {
    return Said(design.SetSegments(emscripten::vecFromJSArray<double>(sizes),
                                   emscripten::vecFromJSArray<int>(colors)));
}

val NudgeSize(WebDesign& design, int row, double size) {
    return Said(design.NudgeSize(row, size));
}

val SetColor(WebDesign& design, int row, int color) {
    return Said(design.SetColor(row, color));
}

// 0 inserts after the row, 1 removes it, 2 moves it up, 3 down.
val Rearrange(WebDesign& design, int row, int move) {
    constexpr SegmentMove kMoves[] = {SegmentMove::InsertAfter, SegmentMove::Remove,
                                      SegmentMove::Up, SegmentMove::Down};
    if (move < 0 || move > 3)
        return val::null();
    return Said(design.Rearrange(row, kMoves[move]));
}

val Picture(WebDesign& design, int width, int height, double zoom, double x, double y) {
    return Bytes(design.Picture(width, height, zoom, x, y));
}

val FittedSize(const WebDesign& design, int width, int height) {
    const auto [across, down] = design.FittedSize(width, height);
    val size = val::object();
    size.set("across", across);
    size.set("down", down);
    return size;
}

val VariationPicture(WebDesign& design, int index, int width, int height) {
    return Bytes(design.VariationPicture(index, width, height));
}

// Each variation's label, and whether it is the design's own values.
val VariationsShown(const WebDesign& design) {
    val variations = val::array();
    for (const Variation& variation : design.VariationsAround()) {
        val shown = val::object();
        shown.set("label", variation.label);
        shown.set("current", variation.current);
        variations.call<void>("push", shown);
    }
    return variations;
}

// {report} when the search ran, {refusal} when it could not.
// A range from the page: [from, to], or null for the one around the design.
std::optional<FindRange> RangeOf(const val& range) {
    if (!range.isArray())
        return std::nullopt;
    return FindRange{range[0].as<double>(), range[1].as<double>()};
}

// What the page asks: {shwoosh: [a, b] or null, ratio: [a, b] or null, holds: 0.01 for 1%}.
val Find(WebDesign& design, const std::string& look, int top, const val& asked) {
    FindAsked question;
    if (!asked.isNull() && !asked.isUndefined()) {
        question.shwoosh = RangeOf(asked["shwoosh"]);
        question.ratio = RangeOf(asked["ratio"]);
        if (asked["holds"].isNumber())
            question.holds = asked["holds"].as<double>();
    }
    std::string report;
    val result = val::object();
    if (auto refusal = design.Find(look, top, report, question)) {
        result.set("refusal", *refusal);
        return result;
    }
    result.set("report", report);
    // Each result as values, so that the page lists them without reading the report's text.
    val found = val::array();
    for (const FoundDesign& design : design.Found()) {
        val shown = val::object();
        shown.set("shwoosh", design.values.shwoosh);
        shown.set("ratio", design.values.ratio);
        shown.set("ppi", design.values.ppi);
        shown.set("strength", design.look.score);
        shown.set("share", design.look.share);
        shown.set("tolerance", design.tolerance);
        shown.set("robustness", design.robustness);
        found.call<void>("push", shown);
    }
    result.set("results", found);
    return result;
}

// A pick as At the loom shows it: its number, its direction, the first `most` of its stretches of
// color from the left selvedge in inches (each with its color as 0xRRGGBB and its color number),
// how many it has in all, its width, and where the strip is sewn within it. A dense pick has
// hundreds of thousands of stretches: the page lists a few and draws the rest (PickBar).
val PickAt(const WebDesign& design, double number, double most) {
    const auto line = design.PickAt(PickNumber(number));
    if (!line)
        return val::null();
    val pick = val::object();
    pick.set("number", static_cast<double>(line->number));
    pick.set("rightward", line->rightward);
    pick.set("strip", line->strip);
    pick.set("stretchCount", static_cast<double>(line->stretches.size()));
    double width = 0;
    for (const PickStretch& stretch : line->stretches)
        width = std::max(width, stretch.to);
    pick.set("width", width);
    val stretches = val::array();
    const auto shown = static_cast<std::size_t>(std::clamp(most, 0.0, 1e6));
    for (const PickStretch& stretch : line->stretches) {
        if (stretches["length"].as<std::size_t>() >= shown)
            break;
        val shown = val::object();
        shown.set("color", RgbWord(stretch.color));
        shown.set("colorNumber", stretch.colorNumber);
        shown.set("from", stretch.from);
        shown.set("to", stretch.to);
        stretches.call<void>("push", shown);
    }
    pick.set("stretches", stretches);
    pick.set("joinCount", static_cast<double>(line->joins.size()));
    val joins = val::array();
    for (const PickJoin& join : line->joins) {
        if (joins["length"].as<std::size_t>() >= shown)
            break;
        val shown = val::object();
        shown.set("at", join.at);
        shown.set("stripEnd", join.stripEnd);
        shown.set("strip", join.strip);
        joins.call<void>("push", shown);
    }
    pick.set("joins", joins);
    return pick;
}

// A pick's colors across `cells` equal parts of its width from the left selvedge, as RGBA bytes:
// each cell the color at its middle, however many stretches the pick has.
val PickBar(const WebDesign& design, double number, int cells) {
    static std::vector<std::uint8_t> bar;
    bar.assign(static_cast<std::size_t>(std::clamp(cells, 1, 1 << 14)) * 4, 0);
    const auto line = design.PickAt(PickNumber(number));
    if (!line || line->stretches.empty())
        return Bytes(bar);
    std::vector<PickStretch> stretches = line->stretches;
    std::sort(stretches.begin(), stretches.end(),
              [](const PickStretch& a, const PickStretch& b) { return a.from < b.from; });
    double width = 0;
    for (const PickStretch& stretch : stretches)
        width = std::max(width, stretch.to);
    const std::size_t count = bar.size() / 4;
    std::size_t at = 0;
    for (std::size_t cell = 0; cell < count; ++cell) {
        const double middle =
            (static_cast<double>(cell) + 0.5) * width / static_cast<double>(count);
        while (at + 1 < stretches.size() && stretches[at].to <= middle)
            ++at;
        const std::uint32_t color = RgbWord(stretches[at].color);
        bar[cell * 4] = static_cast<std::uint8_t>(color >> 16);
        bar[cell * 4 + 1] = static_cast<std::uint8_t>(color >> 8);
        bar[cell * 4 + 2] = static_cast<std::uint8_t>(color);
        bar[cell * 4 + 3] = 255;
    }
    return Bytes(bar);
}

std::string CheckpointAt(WebDesign& design, double number, bool centimeters) {
    return design.CheckpointAhead(PickNumber(number), centimeters);
}

// Palette entry `entry` in words, for a screen reader: "dark blue".
std::string PaletteColorWords(int entry) {
    const std::uint32_t word = WebDesign::PaletteColor(entry);
    return ColorWords(MakeRgb(static_cast<int>(word >> 16), static_cast<int>((word >> 8) & 0xFF),
                              static_cast<int>(word & 0xFF)));
}

// The plan's page as boxes ({x1, y1, x2, y2, filled, color}) and texts ({x, y, text, points,
// italic}), in twips from the page's top-left corner, for the page to draw to its size; or
// {refusal} when the design cannot be planned.
val PlanPage(const WebDesign& design, bool centimeters) {
    ListingSurface page;
    val result = val::object();
    if (auto refusal = design.PlanPage(centimeters, page)) {
        result.set("refusal", *refusal);
        return result;
    }
    val boxes = val::array();
    for (const ListingSurface::Box& box : page.Boxes()) {
        val shown = val::object();
        shown.set("x1", box.x1);
        shown.set("y1", box.y1);
        shown.set("x2", box.x2);
        shown.set("y2", box.y2);
        shown.set("filled", box.filled);
        shown.set("color", RgbWord(box.color));
        boxes.call<void>("push", shown);
    }
    val texts = val::array();
    for (const ListingSurface::Text& text : page.Texts()) {
        val shown = val::object();
        shown.set("x", text.x);
        shown.set("y", text.y);
        shown.set("text", text.text);
        shown.set("points", text.points);
        shown.set("italic", text.italic);
        texts.call<void>("push", shown);
    }
    result.set("boxes", boxes);
    result.set("texts", texts);
    return result;
}

// The ranges the finder starts from for `look`: {shwoosh: [a, b], ratio: [a, b]}, or null.
val FindRanges(const WebDesign& design, const std::string& look) {
    const auto question = design.QuestionFor(look);
    if (!question)
        return val::null();
    const auto pair = [](const FindRange& range) {
        val shown = val::array();
        shown.call<void>("push", range.from);
        shown.call<void>("push", range.to);
        return shown;
    };
    val ranges = val::object();
    ranges.set("shwoosh", pair(question->shwoosh));
    ranges.set("ratio", pair(question->ratio));
    return ranges;
}

// The booklet to print: {opening: [paragraphs], parts: [{heading, stripsReady, rows: [{pick,
// way, colors, joins, checkpoint}]}]}, or {refusal}.
val Booklet(WebDesign& design, bool centimeters) {
    std::vector<std::string> opening;
    std::vector<BookletPart> parts;
    val result = val::object();
    if (auto refusal = design.Booklet(centimeters, opening, parts)) {
        result.set("refusal", *refusal);
        return result;
    }
    val paragraphs = val::array();
    for (const std::string& paragraph : opening)
        paragraphs.call<void>("push", paragraph);
    val shownParts = val::array();
    for (const BookletPart& part : parts) {
        val shown = val::object();
        shown.set("heading", part.heading);
        shown.set("stripsReady", part.stripsReady);
        val rows = val::array();
        for (const BookletRow& row : part.rows) {
            val cells = val::object();
            cells.set("pick", static_cast<double>(row.pick->number));
            cells.set("way", row.way);
            cells.set("colors", row.colors);
            cells.set("joins", row.joins);
            cells.set("checkpoint", row.checkpoint ? val(*row.checkpoint) : val::null());
            rows.call<void>("push", cells);
        }
        shown.set("rows", rows);
        shownParts.call<void>("push", shown);
    }
    result.set("opening", paragraphs);
    result.set("parts", shownParts);
    return result;
}

double CountOfPicks(const WebDesign& design) {
    return static_cast<double>(design.PickCount());
}

std::string Picks(const WebDesign& design, double first, double last, bool centimeters, bool csv) {
    return design.Picks(PickNumber(first), PickNumber(last), centimeters, csv);
}

} // namespace

EMSCRIPTEN_BINDINGS(tavorin) {
    emscripten::class_<WebDesign>("Design")
        .constructor<>()
        .function("open", &Open)
        .function("stepValue", &StepValue)
        .function("takeUpFromSample", &TakeUpFromSample)
        .function("planPage", &PlanPage)
        .function("findRanges", &FindRanges)
        .function("booklet", &Booklet)
        .function("sideFaults", &SideFaults)
        .function("fabrics", &FabricsShown)
        .function("loom", &LoomShown)
        .function("fileBytes", &WebDesign::FileBytes)
        .function("value", &Value)
        .function("setValue", &SetValue)
        .function("segmentCount", &WebDesign::SegmentCount)
        .function("segmentSize", &WebDesign::SegmentSize)
        .function("segmentColor", &WebDesign::SegmentColor)
        .function("setSegments", &SetSegments)
        .function("nudgeSize", &NudgeSize)
        .function("setColor", &SetColor)
        .function("rearrange", &Rearrange)
        .function("summary", &WebDesign::Summary)
        .function("boxes", &WebDesign::Boxes)
        .function("plan", &WebDesign::Plan)
        .function("picks", &Picks)
        .function("picture", &Picture)
        .function("fittedSize", &FittedSize)
        .function("variations", &VariationsShown)
        .function("variationPicture", &VariationPicture)
        .function("takeVariation", &WebDesign::TakeVariation)
        .function("find", &Find)
        .function("takeFound", &WebDesign::TakeFound)
        .function("foundFileBytes", &WebDesign::FoundFileBytes)
        .function("pickCount", &CountOfPicks)
        .function("pickAt", &PickAt)
        .function("pickBar", &PickBar)
        .function("checkpointAhead", &CheckpointAt);
    emscripten::function("paletteColor", &WebDesign::PaletteColor);
    emscripten::function("paletteColorWords", &PaletteColorWords);
    emscripten::function("fieldLabel", &FieldLabel);
    emscripten::function("fieldEditName", &FieldEditName);
    emscripten::constant("largestDesignFile", static_cast<double>(kLargestDesignFile));
}
