#pragma once

#include "drawingsurface.h"
#include "pickaverager.h"

// A surface that lays the rug's strip into a picture of plain pixels, each pixel the colors
// under it by their areas, and draws nothing else: no text and no outlines. Coordinates are
// twips, `twipsPerPixel` to a pixel from the picture's top-left corner. What the page in the
// browser shows of the rug, where no painter is at hand.
class PixelSurface final : public DrawingSurface {
public:
    PixelSurface(PixelRows picture, double twipsPerPixel);

    // Writes what the averager still holds: the picture is complete then.
    void Finish();

    void Clear() override;
    float CurrentX() const override { return m_x; }
    float CurrentY() const override { return m_y; }
    void SetCurrentX(float x) override { m_x = x; }
    void SetCurrentY(float y) override { m_y = y; }
    void PrintText(std::string_view) override {}
    void EndLine() override;
    float LineHeight() const override { return kLineHeight; }
    void SetFontSize(float) override {}
    void SetItalic(bool) override {}
    void SetForeColor(Rgb) override {}
    void BoxOutline(float, float, float, float) override {}
    // The strip comes as whole picks (TakePick); no other box is drawn on this surface.
    void FilledBox(float, float, float, float, Rgb) override {}
    PickConsumer* TakesPicks() override { return &m_averager; }

private:
    static constexpr float kLineHeight = 266;

    PixelRows m_picture;
    PickAverager m_averager;
    float m_x = 0;
    float m_y = 0;
};
