#pragma once

#include "alert.h"
#include "engine/drawingsurface.h"
#include "messagelabel.h"
#include "model/designfile.h"
#include "model/fabrics.h"
#include "model/rugdesign.h"
#include "model/seenfile.h"
#include "notice.h"
#include "picturebox.h"
#include "prompt.h"

#include <filesystem>

// What every editor works on: the one design, the file it is saved in, the window's surface on
// which the design view is drawn, and the window's services.
struct EditorContext {
    RugDesign& design;
    std::filesystem::path designFile;
    DrawingSurface& window;
    Prompt& prompt;
    Alert& alert;
    MessageLabel& label2;
    Notice& notice;
    PictureBox& picture1;
    // The design file as Tavorin last read or wrote it.
    SeenFile seen;
    // The fabrics of the design's color numbers, from the fabric file beside the design file.
    Fabrics fabrics;
};

// Writes the design file whole. When another program has changed the file since Tavorin last
// read or wrote it, the weaver is asked first; a weaver who keeps that change gets an error
// saying so, and the file is left as it is.
std::optional<DesignFileError> WriteDesign(EditorContext& context);

// Shows a refusal in Label2 and makes it visible.
void ShowMessage(EditorContext& context, const std::string& caption);

// Saves the design and reads it back (which turns typed text into numbers), then redraws the
// design view: the three steps that follow every accepted edit. A failed save is told; the
// design keeps the edit, and the next save tries again.
void SaveAndShow(EditorContext& context);

// The first two of those steps: false, and the failure told, when the design was not saved and
// read back.
bool Save(EditorContext& context);
