#pragma once

#include "fabricpictures.h"
#include "model/loomsettings.h"
#include "rugviewimage.h"

// The rug drawn as cloth for the view, from the same trace as the flat look: a weft-faced plain
// weave whose picks hide the warp, each pick a row of rounded bumps in every other gap between
// the warp ends, offset by one end from the pick before, and the bulk and seam of each join where
// one color of the strip is sewn to the next; the warp shows only as the fringe beyond each end.
// Its texture is a function of the place in the rug, so the same picture is drawn every time. Where
// a pick is thinner than a few pixels the cloth cannot be seen, and the flat look, which shows the
// colors by their areas, is drawn instead; so too the sentence that says why a rug cannot be drawn.
// Nothing when `stop` was requested first. With `summary`, the summary lines are given there too,
// as DrawRugViewImage gives them. A color with a picture in `pictures` lays its strips from the
// picture of its fabric, edge to edge at the fabric's scale: across the rug as across the fabric,
// along it a strip's width a pick. With `back`, the rug as seen from its back: each pick in the
// gaps the face does not show it in, the joins' seam allowances pressed to either side, left and
// right swapped.
std::optional<QImage> DrawWovenRugViewImage(RugDesign design, const PreparedRug& rug,
                                            const RugViewFrame& frame, const LoomSettings& loom,
                                            const DrawingStop* stop = nullptr,
                                            RugViewSummary* summary = nullptr,
                                            const ClothPictures* pictures = nullptr,
                                            bool back = false);

// How a view shows the rug: flat boxes, or as cloth.
enum class RugStyle { Flat, Woven };

// The rug drawn for the view in the look asked for.
std::optional<QImage> DrawRugStyleImage(RugStyle style, RugDesign design, const PreparedRug& rug,
                                        const RugViewFrame& frame, const LoomSettings& loom,
                                        const DrawingStop* stop = nullptr,
                                        RugViewSummary* summary = nullptr,
                                        const ClothPictures* pictures = nullptr);

// The fewest device pixels a pick must be high to be drawn as cloth.
inline constexpr double kFlattestWovenPick = 6;
