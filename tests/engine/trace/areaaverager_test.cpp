// Each pixel of a picture holds the colors of the picks under it by the areas they cover there.
#include "engine/trace/areaaverager.h"
#include "model/palette.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

TEST(AreaAverager, EveryPixelIsWithinALevelOfItsExactAverage) {
    // Picks of every height from a fifth of a pixel to two and a half, of pieces of every width
    // up to three pixels, their edges anywhere, over a white image whose last row they leave
    // partly bare: each pixel against its colors' areas worked out exactly. The pieces come as
    // the strip lays them, each from where the one before ended, or with gaps between them.
    std::mt19937 random(1214);
    const auto between = [&](double low, double high) {
        return low + (high - low) * std::uniform_real_distribution<double>(0, 1)(random);
    };
    for (int round = 0; round < 20; ++round) {
        constexpr int kWidth = 16;
        constexpr int kHeight = 12;
        std::vector<std::uint32_t> pixels(kWidth * kHeight, 0xffffffff);
        struct Pick {
            double top, bottom;
            std::vector<PickPiece> pieces;
        };
        std::vector<Pick> picks;
        for (double bottom = 11.7; bottom > 0;) {
            Pick pick{bottom - between(0.2, 2.5), bottom, {}};
            for (float x = -0.5f; x < 16.5f;) {
                const float end = x + static_cast<float>(between(0.05, 3));
                pick.pieces.push_back(
                    {x, end,
                     MakeRgb(static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                             static_cast<int>(random() % 256))});
                x = end;
            }
            // Some rounds leave gaps between a pick's pieces, as no trace lays them.
            if (round % 4 == 3)
                for (std::size_t k = pick.pieces.size() - 1; k > 0;
                     k -= std::min<std::size_t>(k, 4))
                    pick.pieces.erase(pick.pieces.begin() + static_cast<std::ptrdiff_t>(k));
            // Every other pick is laid leftwards, as the strip turns at the selvedge.
            if (picks.size() % 2 == 1) {
                std::reverse(pick.pieces.begin(), pick.pieces.end());
                for (PickPiece& piece : pick.pieces)
                    std::swap(piece.x1, piece.x2);
            }
            bottom = pick.top;
            picks.push_back(std::move(pick));
        }
        const PixelRows image{pixels.data(), kWidth, kHeight, kWidth};
        AreaAverager averager(image, 1);
        for (const Pick& pick : picks)
            averager.AddPick(pick.bottom, pick.top, pick.pieces.data(), pick.pieces.size(), 0, 1);
        averager.Finish();

        // The same picks into bands of rows, each by an averager of its own, a pick and a band
        // meeting anywhere: every pixel as the one averager over the whole image made it.
        std::vector<std::uint32_t> banded(kWidth * kHeight, 0xffffffff);
        for (const RowBand band : {RowBand{0, 1}, RowBand{1, 5}, RowBand{5, 6}, RowBand{6, 12}}) {
            AreaAverager part(PixelRows{banded.data(), kWidth, kHeight, kWidth}, 1, band);
            for (const Pick& pick : picks)
                if (part.CoversRows(pick.bottom, pick.top))
                    part.AddPick(pick.bottom, pick.top, pick.pieces.data(), pick.pieces.size(), 0,
                                 1);
            part.Finish();
        }
        ASSERT_EQ(banded, pixels) << "round " << round;

        // The pieces of each pick handed over in another order: the same sums, to the bit.
        std::vector<std::uint32_t> shuffled(kWidth * kHeight, 0xffffffff);
        AreaAverager unordered(PixelRows{shuffled.data(), kWidth, kHeight, kWidth}, 1);
        for (Pick pick : picks) {
            std::shuffle(pick.pieces.begin(), pick.pieces.end(), random);
            unordered.AddPick(pick.bottom, pick.top, pick.pieces.data(), pick.pieces.size(), 0, 1);
        }
        unordered.Finish();
        ASSERT_EQ(shuffled, pixels) << "round " << round;

        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column) {
                double sums[3] = {0, 0, 0};
                double covered = 0;
                for (const Pick& pick : picks) {
                    const double down =
                        std::min(pick.bottom, row + 1.0) - std::max(pick.top, 1.0 * row);
                    if (down <= 0)
                        continue;
                    for (const PickPiece& piece : pick.pieces) {
                        const double left = std::min<double>(piece.x1, piece.x2);
                        const double right = std::max<double>(piece.x1, piece.x2);
                        const double across =
                            std::min(right, column + 1.0) - std::max(left, 1.0 * column);
                        if (across <= 0)
                            continue;
                        sums[0] += down * across * RedOf(piece.color);
                        sums[1] += down * across * GreenOf(piece.color);
                        sums[2] += down * across * BlueOf(piece.color);
                        covered += down * across;
                    }
                }
                const std::uint32_t pixel = pixels[row * kWidth + column];
                const unsigned shown[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(shown[c], sums[c] + (1 - covered) * 255, 1.0)
                        << "round " << round << ", pixel " << column << "," << row;
            }
    }
}

} // namespace
