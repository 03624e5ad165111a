#pragma once

#include "engine/trace/drawrug.h"
#include "fabricpictures.h"
#include "model/loomsettings.h"
#include "model/rugdesign.h"

#include <QIODevice>
#include <QString>
#include <optional>
#include <string>

// What a picture of the design shows: the whole design view as the window shows it, or the rug
// alone drawn large, as the high-resolution rug image draws it.
enum class RenderView { Design, Rug };

// Draws the design into an image file whose kind follows the name's ending: .png, .bmp, .svg or
// .pdf. The picture holds everything drawn with a small white margin, at `dpi` dots per inch for
// the raster kinds. Gives the reason when nothing was written: the file is written whole or not
// at all. The design is as it was afterwards.
std::optional<std::string> RenderDesignToFile(RugDesign& design, RenderView view,
                                              const QString& path, int dpi = 96,
                                              const DrawingStop* watch = nullptr);

// Why a picture was not written to a device: the design cannot be drawn (`cannotDraw`: the text
// is the drawing's fault, told as it stands), or another reason, told after where it was written.
struct PictureProblem {
    std::string text;
    bool cannotDraw = false;
};

// The same picture written to an open device, of the kind named ("png", "bmp", "svg", "pdf").
// `watch` counts the picks as they are laid.
std::optional<PictureProblem> RenderDesignToDevice(RugDesign& design, RenderView view,
                                                   QIODevice& device, const QString& kind,
                                                   int dpi = 96,
                                                   const DrawingStop* watch = nullptr);

// The rug alone as cloth woven on `loom` (the woven look) at its true size, `dpi` pixels to an
// inch of the rug, to print and lay beside the cloth: a picture of pixels, png or bmp; with
// `bothSides`, its back beside it. Gives why it was not written.
std::optional<PictureProblem>
RenderWovenRugToDevice(RugDesign& design, const LoomSettings& loom, QIODevice& device,
                       const QString& kind, int dpi = 96, const DrawingStop* watch = nullptr,
                       const ClothPictures* pictures = nullptr, bool bothSides = false);
std::optional<std::string> RenderWovenRugToFile(RugDesign& design, const LoomSettings& loom,
                                                const QString& path, int dpi = 96,
                                                const DrawingStop* watch = nullptr,
                                                const ClothPictures* pictures = nullptr,
                                                bool bothSides = false);

// Whether pictures of this kind can be made: png, bmp, svg or pdf.
bool IsPictureKind(const QString& kind);
