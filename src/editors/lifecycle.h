#pragma once

#include "editorcontext.h"

// The window's start-up: hides Label2, starts the design document (the design file and its
// fabrics read), and shows the design. With no design file, a starter design opens and Label2
// says so; it is saved at the first accepted edit or at Exit.
void StartUp(EditorContext& context);
