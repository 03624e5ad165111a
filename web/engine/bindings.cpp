// The page's way into the engine: the design as an object of the module, its values as numbers
// and text, its pictures as views of RGBA bytes the page copies into a canvas.

#include "model/designfile.h"
#include "webdesign.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <limits>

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

val Open(WebDesign& design, const std::string& bytes, const std::string& name) {
    return Said(design.Open(bytes, name));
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
val Find(WebDesign& design, const std::string& look, int top) {
    std::string report;
    val result = val::object();
    if (auto refusal = design.Find(look, top, report))
        result.set("refusal", *refusal);
    else
        result.set("report", report);
    return result;
}

// A pick as At the loom shows it: its number, its direction, its stretches of color from the left
// selvedge in inches, each with its color as 0xRRGGBB and its color number, and where the strip
// is sewn within it.
val PickAt(const WebDesign& design, double number) {
    const auto line = design.PickAt(PickNumber(number));
    if (!line)
        return val::null();
    val pick = val::object();
    pick.set("number", static_cast<double>(line->number));
    pick.set("rightward", line->rightward);
    pick.set("strip", line->strip);
    val stretches = val::array();
    for (const PickStretch& stretch : line->stretches) {
        val shown = val::object();
        shown.set("color", RgbWord(stretch.color));
        shown.set("colorNumber", stretch.colorNumber);
        shown.set("from", stretch.from);
        shown.set("to", stretch.to);
        stretches.call<void>("push", shown);
    }
    pick.set("stretches", stretches);
    val joins = val::array();
    for (const PickJoin& join : line->joins) {
        val shown = val::object();
        shown.set("at", join.at);
        shown.set("stripEnd", join.stripEnd);
        shown.set("strip", join.strip);
        joins.call<void>("push", shown);
    }
    pick.set("joins", joins);
    return pick;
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
        .function("pickCount", &CountOfPicks)
        .function("pickAt", &PickAt);
    emscripten::function("paletteColor", &WebDesign::PaletteColor);
    emscripten::function("fieldLabel", &FieldLabel);
    emscripten::function("fieldEditName", &FieldEditName);
    emscripten::constant("largestDesignFile", static_cast<double>(kLargestDesignFile));
}
