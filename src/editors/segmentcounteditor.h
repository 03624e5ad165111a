#pragma once

#include "editorcontext.h"

// The segment count (Command6): asks for the number of segments, at most 10. A changed count
// runs the sizes editor and then the color editor with the new count before anything is stored;
// then the count is stored, saved and shown, also when it did not change. A count above 10,
// below 1 or that is no number is refused with a message in Label2 and the alert, and asked for
// again; an empty answer changes nothing.
void EditSegmentCount(EditorContext& context);

// Command8: the sizes editor, then save and show.
void EditSizesAndSave(EditorContext& context);

// Command9: the color editor, then save and show.
void EditColorsAndSave(EditorContext& context);
