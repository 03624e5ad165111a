#include "valueeditors.h"

#include "designrules.h"
#include "engine/pages/designview.h"
#include "engine/trace/drawrug.h"
#include "model/designfile.h"

#include <optional>

namespace {

// The design with the answer in it, its values as they will read back from the design file, so
// that a drawing of it shows what the window shows once the answer is saved.
RugDesign TrialDesign(const EditorContext& context, ValueField field, const std::string& answer) {
    RugDesign trial = context.document.Editing();
    FieldOf(trial, field) = DesignValue::Text(answer);
    // All or nothing: text that would not read back stays as typed.
    ParseDesignFileText(DesignFileText(trial), trial, context.document.File());
    return trial;
}

// Draws the trial design in the window, which is the check of whether the rug can be drawn with
// the answer: the message when it cannot, and the window shows the design as it was again. A
// design that could not be drawn before is not this answer's doing: the weaver may be mending
// another value first.
std::optional<std::string> DrawnRefusal(EditorContext& context, RugDesign& trial) {
    const PreparedRug rug = PrepareRug(trial);
    if (rug.fault)
        return DrawingRefusal(context.document.Editing(), rug.fault);
    DrawDesignPanel(trial, context.window);
    auto refusal =
        DrawingRefusal(context.document.Editing(),
                       DrawPreparedRug(trial, rug, context.window, kDesignViewPlacement, true));
    if (refusal)
        ShowDesign(context.document.Editing(), context.window);
    return refusal;
}

} // namespace

void EditValue(EditorContext& context, ValueField field) {
    bool refused = false;
    for (;;) {
        const std::string answer =
            context.prompt.Ask({"HIT ENTER for no change", InfoOf(field).promptTitle,
                                FieldOf(context.document.Editing(), field).PlainForm(), 4000, 0});
        if (answer.empty()) {
            if (refused)
                context.label2.SetVisible(false);
            return;
        }
        auto message = NumberRefusal(field, answer);
        RugDesign trial;
        if (!message) {
            trial = TrialDesign(context, field, answer);
            message = DrawnRefusal(context, trial);
        }
        if (message) {
            context.alert.Sound();
            ShowMessage(context, *message);
            refused = true;
            continue;
        }
        FieldOf(context.document.Editing(), field) = DesignValue::Text(answer);
        context.label2.SetVisible(false);
        // Saved and read back, the design is the trial design that the window shows already,
        // down to what its drawing left in the lists; otherwise the design as typed is shown.
        if (Save(context))
            context.document.Editing() = std::move(trial);
        else
            ShowDesign(context.document.Editing(), context.window);
        return;
    }
}
