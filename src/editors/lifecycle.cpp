#include "lifecycle.h"

#include "engine/designview.h"
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/palette.h"
#include "model/starterdesign.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

void OpenStarterDesign(EditorContext& context, const DesignFileError& unreadable) {
    SetStarterDesign(context.design);
    std::error_code ec;
    if (!fs::exists(context.designFile, ec)) {
        context.label2.SetCaption("No design file yet: this starter design is saved at the first "
                                  "change");
        context.label2.SetVisible(true);
        return;
    }
    std::string what = unreadable.Describe() + "\n\n";
    // A folder, device or pipe holds no design to keep, and moving it would disturb what it is.
    if (IsSomethingElseThanAFile(context.designFile)) {
        what += "It is left as it is, and a starter design was opened; it cannot be saved there.";
        context.notice.Tell("Design file could not be read", what);
        return;
    }
    if (auto backup = MoveAside(context.designFile))
        what += "The file was moved to " + backup->string() +
                " so that nothing in it is lost, and a starter design was opened.";
    else
        what += "The file could not be moved aside, so it is left as it is; a starter design "
                "was opened, and saving it may fail.";
    context.notice.Tell("Design file could not be read", what);
}

} // namespace

void StartUp(EditorContext& context) {
    context.label2.SetVisible(false);
    SetMessageTexts(context.design);
    FillPalette(context.design);
    RemoveStaleTemporaryFiles(context.designFile);
    if (auto error = ReadDesignFile(context.design, context.designFile))
        OpenStarterDesign(context, *error);
    ShowDesign(context.design, context.window);
}

bool ExitDesign(EditorContext& context) {
    if (auto error = WriteDesignFile(context.design, context.designFile)) {
        context.notice.Tell("Design not saved",
                            error->Describe() + "\n\nTavorin stays open so that nothing is lost.");
        return false;
    }
    return true;
}
