#include "picktrace.h"

#include <cstdint>

namespace {

// Replaces every segment by two adjacent halves of its color, through the split arrays.
void HalveSegments(RugDesign& d) {
    int n = 0;
    for (int k = 1; k <= d.SegmentCount; ++k) {
        const DesignValue half = DesignValue::Number(*d.SegmentSizes[k].ToNumber() / 2);
        d.SplitSizes[n + 1] = half;
        d.SplitSizes[n + 2] = half;
        d.SplitColors[n + 1] = d.ColorNumbers[k];
        d.SplitColors[n + 2] = d.ColorNumbers[k];
        n = n + 2;
    }
    d.SegmentCount = static_cast<std::int16_t>(n);
    for (int k = 1; k <= n; ++k) {
        d.SegmentSizes[k] = d.SplitSizes[k];
        d.ColorNumbers[k] = d.SplitColors[k];
    }
}

} // namespace

RugTrace TracePicks(const std::vector<double>& sizes, const std::vector<Rgb>& colors,
                    const PreparedRug& rug, const DeviceTransform& transform,
                    PickConsumer& consumer, const DrawingStop* stop) {
    // The state of the laying lives in these locals, so that the compiler keeps it in registers:
    // a dense rug lays millions of pieces, most in picks that nothing shows. The order of every
    // operation is that of the weaving arithmetic: the edge tests compare sums accumulated in
    // this order, and one step moved would move an edge.
    const FrameToSurface map(transform, rug.numbers.RugLength);
    const int count = static_cast<int>(sizes.size()) - 1;
    const double left = kRugLeft;
    const double right = kRugLeft + rug.numbers.RugWidth;
    const double width = rug.numbers.RugWidth;
    const double pickHeight = rug.schedule.PickHeight;
    const double step = rug.growthStep;
    const auto mostPieces = static_cast<std::int64_t>(2 * kMostPieces);

    // The pieces' lengths change only where a repeat grows: worked out once a repeat.
    double repeatLength = rug.schedule.FirstRepeat;
    std::vector<double> lengths(sizes.size());
    const auto measure = [&] {
        for (int k = 1; k <= count; ++k)
            lengths[k] = (sizes[k] * repeatLength) / 100;
    };
    measure();

    int index = 0;
    double penX = left;
    double pickY = kRugTop + rug.numbers.RugLength;
    bool rightward = true;
    std::int64_t pieces = 0;
    std::vector<PickPiece> pick;
    float lower = map.Y(pickY);
    float upper = map.Y(pickY - pickHeight);
    bool shown = consumer.ShowsPick(lower, upper);

    const auto handOver = [&] {
        if (!pick.empty())
            consumer.TakePick(lower, upper, pick.data(), pick.size());
        pick.clear();
    };
    const auto box = [&](double x2, Rgb color) {
        if (shown)
            pick.push_back({map.X(penX), map.X(x2), color});
        ++pieces;
    };
    // Runs out at the edge and turns up into the next pick; false when the rug is full (the pick
    // just laid reaches above its top edge, and the rest of the piece is not drawn) or a stop was
    // asked for.
    bool stopped = false;
    const auto turn = [&] {
        handOver();
        if (pickY - pickHeight < kRugTop)
            return false;
        if (stop) {
            if (stop->Requested()) {
                stopped = true;
                return false;
            }
            stop->CountPick();
        }
        pickY = pickY - pickHeight;
        lower = map.Y(pickY);
        upper = map.Y(pickY - pickHeight);
        shown = consumer.ShowsPick(lower, upper);
        penX = rightward ? right : left;
        rightward = !rightward;
        return true;
    };
    const auto ended = [&]() -> RugTrace {
        if (stopped)
            return {repeatLength, StoppedFault(), true};
        return {repeatLength, std::nullopt};
    };

    for (;;) {
        if (index == count) {
            repeatLength = repeatLength + step;
            if (step != 0)
                measure();
        }
        index = index == count ? 1 : index + 1;
        if (repeatLength <= 0) {
            handOver();
            return {repeatLength, VanishingRepeatsFault()};
        }
        const double len = lengths[index];
        const Rgb color = colors[index];
        if (rightward ? penX + len <= right : penX - len >= left) {
            const double to = rightward ? penX + len : penX - len;
            box(to, color);
            penX = to;
        } else {
            double edge = rightward ? right : left;
            box(edge, color);
            double remainder = len - (rightward ? edge - penX : penX - edge);
            if (!turn())
                return ended();
            // A remainder longer than the rug is wide (the segments could not be halved further,
            // or the trace outran its largest repeat) runs over as many picks as it needs: a strip
            // cannot leave the rug.
            while (remainder > width) {
                edge = rightward ? right : left;
                box(edge, color);
                remainder = remainder - (rightward ? edge - penX : penX - edge);
                if (!turn())
                    return ended();
            }
            const double to = rightward ? penX + remainder : penX - remainder;
            box(to, color);
            penX = to;
        }
        if (pieces > mostPieces) {
            handOver();
            return {repeatLength, TooManyPiecesFault()};
        }
    }
}

RugTrace TraceRugPicks(RugDesign& design, const PreparedRug& rug, const DeviceTransform& transform,
                       PickConsumer& consumer, const DrawingStop* stop) {
    const std::int16_t heldCount = design.SegmentCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.HeldSizes[k] = design.SegmentSizes[k];
        design.HeldColors[k] = design.ColorNumbers[k];
    }
    for (int h = 0; h < rug.halvings; ++h)
        HalveSegments(design);

    std::vector<double> sizes{0};
    std::vector<Rgb> colors{kBlack};
    for (int k = 1; k <= design.SegmentCount; ++k) {
        sizes.push_back(*design.SegmentSizes[k].ToNumber());
        colors.push_back(PaletteColor(design, design.ColorNumbers[k]));
    }
    const RugTrace trace = TracePicks(sizes, colors, rug, transform, consumer, stop);

    design.SegmentCount = heldCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.SegmentSizes[k] = design.HeldSizes[k];
        design.ColorNumbers[k] = design.HeldColors[k];
    }
    return trace;
}
