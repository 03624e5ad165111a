#include "editorcontext.h"

#include "engine/designview.h"
#include "model/atomicfile.h"
#include "model/designfile.h"

namespace {

// Nothing when the design may be written over its file; the refusal when another program has
// changed the file and the weaver keeps that change.
std::optional<DesignFileError> KeptElsewhere(EditorContext& context) {
    if (!context.seen.ChangedSince(context.designFile))
        return std::nullopt;
    const std::string file = context.designFile.string();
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
                                        moved->string() + " before the design was saved.");
        return std::nullopt;
    }
    return DesignFileError{context.designFile, 0,
                           "not saved, so that the change another program made to it is kept"};
}

} // namespace

std::optional<DesignFileError> WriteDesign(EditorContext& context) {
    if (auto kept = KeptElsewhere(context))
        return kept;
    if (auto error = WriteDesignFile(context.design, context.designFile))
        return error;
    context.seen.Saw(DesignFileText(context.design));
    return std::nullopt;
}

bool Save(EditorContext& context) {
    auto error = KeptElsewhere(context);
    if (!error) {
        // What is written, before reading it back turns typed text into numbers.
        std::string written = DesignFileText(context.design);
        error = SaveAndReload(context.design, context.designFile);
        if (!error || error->saved)
            context.seen.Saw(std::move(written));
    }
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
