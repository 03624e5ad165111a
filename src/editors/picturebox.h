#pragma once

#include "engine/trace/drawingsurface.h"

// The window's picture box, Picture1, on which the color editor draws the palette chart.
// Implemented by a canvas of the window (ui/) and by a listing in tests.
class PictureBox {
public:
    virtual ~PictureBox() = default;
    virtual DrawingSurface& Surface() = 0;
    virtual void SetVisible(bool visible) = 0;
};
