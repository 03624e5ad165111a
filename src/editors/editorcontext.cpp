#include "editorcontext.h"

#include "engine/designview.h"
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/displaytext.h"

namespace {

// Nothing when the design may be written over its file; the refusal when another program has
// changed the file and the weaver keeps that change.
std::optional<DesignFileError> KeptElsewhere(EditorContext& context) {
    if (!context.seen.ChangedSince(context.designFile))
        return std::nullopt;
    const std::string file = ShownPath(context.designFile);
    if (context.notice.Confirm("Design changed on disk",
                               file + " was changed by another program since Tavorin read it.\n\n"
                                      "Replace it with the design in the window, or keep it as "
                                      "the other program left it? (Design > Revert reads it.)",
                               "Replace it", "Keep it")) {
        // What the other program left is kept beside it when it is no design Tavorin can read.
        RugDesign probe;
        if (ReadDesignFile(probe, context.designFile))
            if (auto moved = MoveAside(context.designFile))
                context.notice.Tell("Design file moved aside",
                                    file + " could not be read as a design, so it was moved to " +
                                        ShownPath(*moved) + " before the design was saved.");
        // The weaver has seen what is there now: only a change made after this is asked about.
        context.seen.SawNow(context.designFile);
        return std::nullopt;
    }
    return DesignFileError{context.designFile, 0,
                           "not saved, so that the change another program made to it is kept"};
}

// Writes the design file with `write`, asking first about another program's change, and again
// about one made while the file was being written: the look is taken once more right before the
// new file takes the old one's place.
template <typename Write>
std::optional<DesignFileError> GuardedWrite(EditorContext& context, Write write) {
    for (;;) {
        if (auto kept = KeptElsewhere(context))
            return kept;
        bool changedMeanwhile = false;
        const LastLook lastLook = [&]() -> std::optional<std::string> {
            if (!context.seen.ChangedSince(context.designFile))
                return std::nullopt;
            changedMeanwhile = true;
            return std::string("changed by another program while it was being saved");
        };
        // What is written, before reading it back turns typed text into numbers.
        std::string written = DesignFileText(context.design);
        auto error = write(lastLook);
        if (changedMeanwhile)
            continue;
        if (!error || error->saved)
            context.seen.Saw(std::move(written));
        return error;
    }
}

} // namespace

std::optional<DesignFileError> WriteDesign(EditorContext& context) {
    return GuardedWrite(context, [&](const LastLook& lastLook) {
        return WriteDesignFile(context.design, context.designFile, lastLook);
    });
}

bool Save(EditorContext& context) {
    auto error = GuardedWrite(context, [&](const LastLook& lastLook) {
        return SaveAndReload(context.design, context.designFile, lastLook);
    });
    if (error) {
        if (error->saved)
            context.notice.Tell("Design saved, but not read back",
                                error->Describe() + "\n\nThe change is kept in the window.");
        else
            context.notice.Tell("Design not saved",
                                error->Describe() + "\n\nThe change is kept in the window; it is "
                                                    "saved with the next change or at Exit.");
        return false;
    }
    return true;
}

void SaveAndShow(EditorContext& context) {
    Save(context);
    ShowDesign(context.design, context.window);
}

void ShowMessage(EditorContext& context, const std::string& caption) {
    context.label2.SetCaption(caption);
    context.label2.SetVisible(true);
}
