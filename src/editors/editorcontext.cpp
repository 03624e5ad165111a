/*
 * Carries out the end of an edit: the design is written and read back, a failure is told through
 * the notice, and the design is drawn from the document.
 */
#include "editorcontext.h"

#include "engine/pages/designview.h"

bool Save(EditorContext& context) {
    if (auto error = context.document.WriteAndReadBack()) {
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
    // The result can be ignored: Save has told the failure, and the design is drawn either way.
    Save(context);
    ShowDesign(context.document.Editing(), context.window);
}

void ShowMessage(EditorContext& context, const std::string& caption) {
    context.label2.SetCaption(caption);
    context.label2.SetVisible(true);
}
