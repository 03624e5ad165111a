#pragma once

#include "alert.h"
#include "designdocument.h"
#include "engine/trace/drawingsurface.h"
#include "messagelabel.h"
#include "notice.h"
#include "picturebox.h"
#include "prompt.h"

// What every editor works with: the design document whose design it edits and saves, the
// window's surface on which the design view is drawn, and the window's services.
struct EditorContext {
    DesignDocument& document;
    DrawingSurface& window;
    Prompt& prompt;
    Alert& alert;
    MessageLabel& label2;
    Notice& notice;
    PictureBox& picture1;
};

// Shows a refusal in Label2 and makes it visible.
void ShowMessage(EditorContext& context, const std::string& caption);

// Saves the design and reads it back (which turns typed text into numbers), then redraws the
// design view: the three steps that follow every accepted edit. A failed save is told; the
// design keeps the edit, and the next save tries again.
void SaveAndShow(EditorContext& context);

// The first two of those steps: false, and the failure told, when the design was not saved and
// read back.
bool Save(EditorContext& context);
