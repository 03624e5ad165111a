#include "valueeditors.h"

#include "engine/drawrug.h"

#include <optional>

namespace {

struct FieldInfo {
    DesignValue RugDesign::*member;
    const char* title;
    bool mustBeAboveZero;
};

FieldInfo Info(ValueField field) {
    switch (field) {
    case ValueField::RugWidth:
        return {&RugDesign::RugWidth, "RUG WIDTH (inches)", true};
    case ValueField::RugLength:
        return {&RugDesign::RugLength, "RUG LENGTH (inches)", true};
    case ValueField::PicksPerInch:
        return {&RugDesign::PicksPerInch, "PICKS PER INCH", true};
    case ValueField::StripWidth:
        return {&RugDesign::StripWidth, "WIDTH OF UNWOVEN STRIPS (inches)", true};
    case ValueField::RepeatRatio:
        return {&RugDesign::RepeatRatio, "REPEAT/RUG WIDTH RATIO", true};
    case ValueField::Shwoosh:
        break;
    }
    return {&RugDesign::Shwoosh, "SHWOOSH", false};
}

// The message for an answer the rug cannot be drawn with, in the style of the list editors'.
std::optional<std::string> Refusal(const RugDesign& design, const FieldInfo& info,
                                   const std::string& answer) {
    const auto number = ParseDecimalNumber(answer);
    if (!number)
        return "Not a number (type digits such as 20 or 1.5)  Re-enter value";
    if (info.mustBeAboveZero && !(*number > 0))
        return "Must be more than 0  Re-enter value";
    RugDesign candidate = design;
    candidate.*info.member = DesignValue::Text(answer);
    const auto fault = TryDrawing(candidate);
    // A design that could not be drawn before is not this value's doing: the weaver may be
    // mending another value first.
    if (!fault || TryDrawing(design))
        return std::nullopt;
    return fault->brief + "  Re-enter value";
}

} // namespace

void EditValue(EditorContext& context, ValueField field) {
    const FieldInfo info = Info(field);
    DesignValue& value = context.design.*info.member;
    bool refused = false;
    for (;;) {
        const std::string answer =
            context.prompt.Ask({"HIT ENTER for no change", info.title, value.PlainForm(), 4000, 0});
        if (answer.empty()) {
            if (refused)
                context.label2.SetVisible(false);
            return;
        }
        if (auto message = Refusal(context.design, info, answer)) {
            context.alert.Sound();
            ShowMessage(context, *message);
            refused = true;
            continue;
        }
        value = DesignValue::Text(answer);
        context.label2.SetVisible(false);
        SaveAndShow(context);
        return;
    }
}
