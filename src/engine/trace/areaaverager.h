#pragma once

#include "picktrace.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// A picture's pixels, each 0xAARRGGBB in a 32-bit word, row after row `stride` words apart.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// The rows [first, end) of a picture.
struct RowBand {
    int first = 0;
    int end = 0;
};

// Puts whole picks into a 32-bit image as the eye sees the rug from where the picture is looked
// at: each pixel gets the colors of the rug under it in proportion to the area each covers there,
// over what the image held wherever the rug leaves part of the pixel. A fine alternation of red
// and blue picks reads as the purple it is from afar; picks many pixels tall come out as their
// exact boxes, with only their edges shared between neighbours. Picks arrive from the bottom of
// the rug upwards, so a row of pixels is complete, and written, once a pick lies wholly above
// it: the averager holds a few rows at a time, not the picture. It writes into the image itself:
// no painter may be drawing on the image meanwhile.
class AreaAverager {
public:
    // `scale` turns the caller's coordinates into the image's own pixels. The image keeps its
    // size while the averager writes into it.
    AreaAverager(PixelRows image, double scale);
    // One that writes the rows of `band` alone, and takes only the picks that cover them: the
    // rows beside it may be written at the same time by averagers of their own, and each pixel
    // comes out as one averager over the whole image would have made it.
    AreaAverager(PixelRows image, double scale, RowBand band);

    // Whether a pick between y1 and y2 covers any part of the rows written.
    bool CoversRows(double y1, double y2) const;

    // Adds a pick between y1 and y2, in the caller's coordinates; each piece's edges, in twips,
    // become the caller's coordinates as (x - originX) * perTwip.
    void AddPick(double y1, double y2, const PickPiece* pieces, std::size_t count, double originX,
                 double perTwip);

    // Writes the rows still held; the image is complete then.
    void Finish();

private:
    // Areas are counted in whole numbers: a pixel is kSteps parts across and kSteps down, each
    // edge rounded to the nearest part, fine enough that no pixel comes out more than a level
    // from its exact average. Picks and pieces that meet share their edges, so the parts they
    // cover add up to whole pixels exactly, and a pixel covered whole needs no clamp.
    static constexpr int kStepBits = 12;
    static constexpr int kSteps = 1 << kStepBits;
    // Pieces narrower than this many pixels on the whole are summed edge to edge: past about
    // three, adding pixel by pixel is as quick.
    static constexpr int kNarrowPieces = 3;

    // A pixel's colors as sums of color times the parts each covers, and the parts covered: a
    // row held sums kSteps * kSteps parts a pixel, past what 32 bits hold of a color's sum.
    struct Pixel {
        std::int64_t red = 0, green = 0, blue = 0, covered = 0;
    };
    // A pick's pixel across the image: its three colors' sums packed in one word, a field of
    // kField bits each (a pixel's sum is at most 255 times kSteps, under 2^20), so that a piece
    // adds its color times its width with one multiplication; and the parts covered.
    static constexpr int kField = 21;
    struct PackedPixel {
        std::uint64_t colors = 0;
        std::int32_t covered = 0;
    };
    struct PickSums {
        std::vector<PackedPixel> pixels;
        int first = 0;
        int end = 0;
        void Clear();
    };
    // A row of pixels and the columns touched: [first, end).
    struct Sums {
        std::vector<Pixel> pixels;
        int first = 0;
        int end = 0;
        void Reset(int width);
        void Clear();
        void Add(const PickSums& pick, std::int32_t weight);
    };

    // Where a piece edge lies in the image, in parts of a pixel.
    class PlaceInParts;
    // Lays the pick's pieces across m_pick, cleared, in parts of a pixel.
    void SumPieces(const PickPiece* pieces, std::size_t count, double originX, double perTwip);
    // The same for pieces as the strip lays them: each from where the one before it ended, all
    // one way. False, with m_pick left as it was, for pieces laid otherwise.
    template <bool Rightward>
    bool SumLaidPieces(const PickPiece* pieces, std::size_t count, const PlaceInParts& place);
    // The same for pieces in any order, with gaps between them or not.
    void SumAnyPieces(const PickPiece* pieces, std::size_t count, const PlaceInParts& place);
    // Writes a row whose sums count 1 << shift for a pixel covered whole.
    void Write(int row, const Sums& sums, int shift);
    // Writes a row the pick covers whole.
    void WritePick(int row);
    // Lays a pixel's sums, which count 1 << shift for the pixel covered whole, over `at`.
    static void Lay(std::uint32_t& at, const Pixel& p, int shift);
    void WriteRowsBelow(std::int64_t topParts);
    // A row of sums, cleared: one that was written before, or a new one.
    Sums SpareSums();

    PixelRows m_image;
    double m_scale;
    RowBand m_band;
    PickSums m_pick;
    // The colors' sums of a pick from where it starts to each edge between pixels, in pixel
    // order: a pixel's sums are the difference of its two edges'. Packed like PackedPixel, and
    // counted round past 2^64: the difference still comes out whole.
    std::vector<std::uint64_t> m_edges;
    // Rows that picks cover in part, until no later pick can reach them.
    std::map<int, Sums> m_open;
    std::vector<Sums> m_spare;
};
