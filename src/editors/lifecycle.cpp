/*
 * Hides the label before the document starts, so that it shows only when Start returns false, and
 * draws the design last.
 */
#include "lifecycle.h"

#include "engine/pages/designview.h"

void StartUp(EditorContext& context) {
    context.label2.SetVisible(false);
    if (!context.document.Start()) {
        context.label2.SetCaption("No design file yet: this starter design is saved at the first "
                                  "change");
        context.label2.SetVisible(true);
    }
    ShowDesign(context.document.Editing(), context.window);
}
