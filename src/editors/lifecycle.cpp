#include "lifecycle.h"

#include "engine/designview.h"
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/displaytext.h"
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
        what += "The file was moved to " + ShownPath(*backup) +
                " so that nothing in it is lost, and a starter design was opened.";
    else
        what += "The file could not be moved aside, so it is left as it is; a starter design "
                "was opened, and saving it may fail.";
    context.notice.Tell("Design file could not be read", what);
}

} // namespace

std::optional<DesignFileError> StartUp(EditorContext& context) {
    context.label2.SetVisible(false);
    SetMessageTexts(context.design);
    RemoveStaleTemporaryFiles(context.designFile);
    if (auto error = ReadDesignFile(context.design, context.designFile))
        OpenStarterDesign(context, *error);
    context.seen.SawNow(context.designFile);
    auto fabricFault = LoadFabrics(context);
    ShowDesign(context.design, context.window);
    return fabricFault;
}

std::optional<DesignFileError> LoadFabrics(EditorContext& context) {
    RemoveStaleTemporaryFiles(FabricFileFor(context.designFile));
    auto error = ReadFabricFile(context.fabrics, FabricFileToRead(context.designFile));
    if (error) {
        context.fabrics.clear();
        context.notice.Tell("Fabrics not read",
                            error->Describe() + "\n\nThe file is left as it is, and the design is "
                                                "drawn in the palette's colors.");
    }
    ApplyFabricColors(context.design, context.fabrics);
    return error;
}

void CopyFabrics(EditorContext& context, const fs::path& designFile) {
    const fs::path target = FabricFileFor(designFile);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) {
        // Another design's fabrics may be there: they are replaced only at the weaver's word,
        // and never when they cannot be read, as a design file that cannot be read is never.
        Fabrics there;
        if (auto fault = ReadFabricFile(there, target)) {
            context.notice.Tell("Fabrics not saved",
                                fault->Describe() +
                                    "\n\nIt is not a fabric file Tavorin can read, so it is left "
                                    "as it is; the copy has no fabrics of its own.");
            return;
        }
        if (there != context.fabrics &&
            !context.notice.Confirm("Fabrics there already",
                                    ShownPath(target) +
                                        " already names fabrics.\n\nReplace them with this "
                                        "design's fabrics, or keep them for the copy?",
                                    "Replace them", "Keep them"))
            return;
    }
    if (auto error = WriteFabricFile(context.fabrics, target, FabricFileToRead(context.designFile)))
        context.notice.Tell("Fabrics not saved", error->Describe());
}

bool ExitDesign(EditorContext& context) {
    if (auto error = WriteDesign(context)) {
        context.notice.Tell("Design not saved",
                            error->Describe() + "\n\nTavorin stays open so that nothing is lost.");
        return false;
    }
    return true;
}
