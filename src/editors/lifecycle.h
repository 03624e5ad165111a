#pragma once

#include "editorcontext.h"

// The window's start-up: hides Label2, sets the message texts, fills the palette, reads the
// design file and its fabrics, and shows the design. With no design file, a starter design opens
// and Label2 says so; it is saved at the first accepted edit or at Exit. A design file that cannot
// be read is moved aside to a backup name beside it (never overwritten), the weaver is told what is
// wrong and where the file went, and a starter design opens. Gives the fault of a fabric file that
// could not be read (see LoadFabrics).
std::optional<DesignFileError> StartUp(EditorContext& context);

// Reads the fabric file beside the design file and draws the design in its own colors from then
// on. A fabric file that cannot be read is left as it is and told; the design has no fabrics and
// is drawn in the palette's colors. Gives that fault.
std::optional<DesignFileError> LoadFabrics(EditorContext& context);

// Save As: the design's fabrics go beside its copy `designFile`, never over fabrics already there
// that the weaver was not asked about by their file's name, nor over a file that does not read
// (the weaver is told, and the copy has no fabrics of its own). A failed write is told.
void CopyFabrics(EditorContext& context, const std::filesystem::path& designFile);

// Exit: writes the design file. False, after telling the weaver why, when it could not be
// written; the window then stays open so that nothing is lost.
bool ExitDesign(EditorContext& context);
