#pragma once

#include "areaaverager.h"
#include "picktrace.h"

#include <cstddef>
#include <memory>
#include <vector>

// Where a surface's picture lies: a twip at (x, y) is the caller's point
// ((x - originX) * perTwipX, (y - originY) * perTwipY), and a unit there is `scale` of the
// picture's own pixels.
struct PicturePlace {
    double originX = 0;
    double originY = 0;
    double perTwipX = 1;
    double perTwipY = 1;
    double scale = 1;
};

// Takes whole picks into a picture by the areas of their colors (AreaAverager). Asked for bands,
// it splits the picture's rows among up to `cores` averagers, each of which takes the picks over
// its own rows, so that the strip may be laid into each on a core of its own: a rug of millions
// of pieces is averaged in a fraction of the time, and every pixel comes out the same.
class PickAverager final : public PickConsumer {
public:
    PickAverager(PixelRows picture, const PicturePlace& place, std::size_t cores = 1);
    ~PickAverager() override;
    PickAverager(const PickAverager&) = delete;
    PickAverager& operator=(const PickAverager&) = delete;

    bool ShowsPick(float y1, float y2) override;
    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override;
    // Bands between top and bottom, the lowest first, as the picks reach them, while no pick has
    // been taken since the picture was last finished.
    std::vector<PickConsumer*> Bands(float top, float bottom) override;

    // Writes the rows still held: the picture is complete then, and may be drawn again.
    void Finish();

private:
    class Band;

    // What stepping past a pick costs a band, against laying and averaging it: about an eighth.
    static constexpr double kPassing = 0.125;

    PixelRows m_picture;
    PicturePlace m_place;
    std::size_t m_cores;
    std::vector<std::unique_ptr<Band>> m_bands;
    bool m_taken = false;
};
