/*
 * Builds small text and position helpers purely from the surface's own virtual calls.
 */
#include "drawingsurface.h"

void Print(DrawingSurface& surface, std::initializer_list<std::string_view> items) {
    for (std::string_view item : items)
        surface.PrintText(item);
}

void PrintLine(DrawingSurface& surface, std::initializer_list<std::string_view> items) {
    // An empty list still ends the line.
    Print(surface, items);
    surface.EndLine();
}

void MoveTo(DrawingSurface& surface, float x, float y) {
    surface.SetCurrentX(x);
    surface.SetCurrentY(y);
}
