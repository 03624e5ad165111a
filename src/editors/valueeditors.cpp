#include "valueeditors.h"

#include "engine/designview.h"
#include "engine/drawrug.h"
#include "model/designfile.h"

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

// The message for an answer that is no value at all for the field.
std::optional<std::string> NumberRefusal(const FieldInfo& info, const std::string& answer) {
    const auto number = ParseDecimalNumber(answer);
    if (!number)
        return "Not a number (type digits such as 20 or 1.5)  Re-enter value";
    if (info.mustBeAboveZero && !(*number > 0))
        return "Must be more than 0  Re-enter value";
    return std::nullopt;
}

// The design with the answer in it, its values as they will read back from the design file, so
// that a drawing of it shows what the window shows once the answer is saved.
RugDesign TrialDesign(const EditorContext& context, const FieldInfo& info,
                      const std::string& answer) {
    RugDesign trial = context.design;
    trial.*info.member = DesignValue::Text(answer);
    RugDesign readBack = trial;
    if (!ParseDesignFileText(DesignFileText(trial), readBack, context.designFile))
        return readBack;
    return trial;
}

// Draws the trial design in the window, which is the check of whether the rug can be drawn with
// the answer: the message when it cannot, and the window shows the design as it was again. A
// design that could not be drawn before is not this answer's doing: the weaver may be mending
// another value first.
std::optional<std::string> DrawnRefusal(EditorContext& context, RugDesign& trial) {
    const PreparedRug rug = PrepareRug(trial);
    if (rug.fault && !TryDrawing(context.design))
        return rug.fault->brief + "  Re-enter value";
    DrawDesignPanel(trial, context.window);
    const auto fault = DrawPreparedRug(trial, rug, context.window, kDesignViewPlacement, true);
    if (!fault || rug.fault || TryDrawing(context.design))
        return std::nullopt;
    ShowDesign(context.design, context.window);
    return fault->brief + "  Re-enter value";
}

} // namespace

void EditValue(EditorContext& context, ValueField field) {
    const FieldInfo info = Info(field);
    bool refused = false;
    for (;;) {
        const std::string answer =
            context.prompt.Ask({"HIT ENTER for no change", info.title,
                                (context.design.*info.member).PlainForm(), 4000, 0});
        if (answer.empty()) {
            if (refused)
                context.label2.SetVisible(false);
            return;
        }
        RugDesign trial = TrialDesign(context, info, answer);
        auto message = NumberRefusal(info, answer);
        if (!message)
            message = DrawnRefusal(context, trial);
        if (message) {
            context.alert.Sound();
            ShowMessage(context, *message);
            refused = true;
            continue;
        }
        context.design.*info.member = DesignValue::Text(answer);
        context.label2.SetVisible(false);
        // Saved and read back, the design is the trial design that the window shows already,
        // down to what its drawing left in the lists; otherwise the design as typed is shown.
        if (Save(context))
            context.design = std::move(trial);
        else
            ShowDesign(context.design, context.window);
        return;
    }
}
