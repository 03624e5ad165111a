#pragma once

#include "editorcontext.h"

// The window's start-up: hides Label2, sets the message texts, fills the palette, reads the
// design file and shows the design. With no design file, a starter design opens and Label2 says
// so; it is saved at the first accepted edit or at Exit. A design file that cannot be read is
// moved aside to a backup name beside it (never overwritten), the weaver is told what is wrong
// and where the file went, and a starter design opens.
void StartUp(EditorContext& context);

// Exit: writes the design file. False, after telling the weaver why, when it could not be
// written; the window then stays open so that nothing is lost.
bool ExitDesign(EditorContext& context);
