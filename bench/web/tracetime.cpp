// The trace of a design as the browser's engine runs it, timed under node: the same work as
// tavorin-bench's Trace (the rug and its summary drawn on a surface that only counts), so that the
// two figures compare. Prints the fastest of the runs in milliseconds, as tavorin-bench takes the
// fastest of its repetitions.
//     node tracetime.js DESIGN [RUNS]

#include "engine/trace/countingsurface.h"
#include "engine/trace/drawrug.h"
#include "model/designfile.h"
#include "model/palette.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tracetime DESIGN [RUNS]\n");
        return 2;
    }
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    if (auto error = ReadDesignFile(design, argv[1])) {
        std::fprintf(stderr, "tracetime: %s\n", error->Describe().c_str());
        return 1;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    std::vector<double> times;
    double boxes = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        CountingSurface surface;
        DrawRug(design, surface, kDesignViewPlacement, true);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
        boxes = surface.boxes;
    }
    std::printf("%.3f ms for %.0f boxes\n", *std::min_element(times.begin(), times.end()), boxes);
    return 0;
}
