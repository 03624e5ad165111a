#pragma once

#include "model/palette.h"

#include <initializer_list>
#include <string>
#include <string_view>

class PickConsumer;

// What the design view, the rug drawing and the palette chart need of a canvas: the window's
// image, a printer page, an image file, or a recording for tests and the command-line tool.
// Implemented by the Qt painter surface in output/ and by the recording surfaces here.
//
// Positions are twips (1/1440 inch) from the top left, y growing downwards, handed over in
// single precision. Text is drawn with the top of its line at the current position.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Fills the surface with white and puts the current position at (0, 0).
    virtual void Clear() = 0;

    virtual float CurrentX() const = 0;
    virtual float CurrentY() const = 0;
    virtual void SetCurrentX(float x) = 0;
    virtual void SetCurrentY(float y) = 0;

    // Draws the text at the current position and moves the current x to its end.
    virtual void PrintText(std::string_view text) = 0;

    // Ends the line: the current x returns to 0 and the current y moves down one line height.
    virtual void EndLine() = 0;

    // The height of one line of the current font, in twips.
    virtual float LineHeight() const = 0;

    virtual void SetFontSize(float points) = 0;
    virtual void SetItalic(bool italic) = 0;

    // The color of text and box outlines; black until set.
    virtual void SetForeColor(Rgb color) = 0;

    virtual void BoxOutline(float x1, float y1, float x2, float y2) = 0;
    virtual void FilledBox(float x1, float y1, float x2, float y2, Rgb color) = 0;

    // Whether filled boxes between y1 and y2 (a pick of the rug) would show at all. A drawing
    // lays its strip all the same but hands over no box of a pick that would not: most picks of
    // a dense rug cover no pixel's row of a screen. Every box is wanted unless a surface says
    // otherwise.
    virtual bool ShowsBoxesBetween(float y1, float y2) const {
        (void)y1;
        (void)y2;
        return true;
    }

    // A surface that puts whole picks on its device faster than box by box offers a consumer of
    // them (see picktrace.h), which the drawing of the strip then hands the picks to instead of
    // the boxes; it must show exactly what the boxes would.
    virtual PickConsumer* TakesPicks() { return nullptr; }
};

// Prints the items one after another; the line continues after the last one.
void Print(DrawingSurface& surface, std::initializer_list<std::string_view> items);

// Prints the items, then ends the line: the current x returns to 0 and the current y moves down
// one line height of the current font.
void PrintLine(DrawingSurface& surface, std::initializer_list<std::string_view> items);

// Sets both coordinates of the current position.
void MoveTo(DrawingSurface& surface, float x, float y);
