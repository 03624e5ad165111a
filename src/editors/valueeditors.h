#pragma once

#include "designrules.h"
#include "editorcontext.h"

// Asks for a new value with the current one as the default. Cancel changes nothing. An answer
// that the rug cannot be drawn with (no number; a width, length, picks per inch, strip width or
// ratio not above 0; a value that makes a drawable design undrawable) is refused: the alert, a
// message in Label2, and the same prompt again. An accepted answer is stored as typed, saved,
// read back and shown, and Label2 is hidden.
void EditValue(EditorContext& context, ValueField field);
