// How fast Tavorin draws a design: the trace alone (the arithmetic a design requires), the
// design view into the window's image, the high-resolution rug image, the listing of boxes, and
// PNG, SVG and PDF files.
#include "engine/countingsurface.h"
#include "engine/designview.h"
#include "engine/drawrug.h"
#include "engine/listingsurface.h"
#include "model/designfile.h"
#include "model/palette.h"
#include "output/imageexport.h"
#include "output/paintersurface.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

const std::filesystem::path kDesigns = TAVORIN_BENCH_DESIGNS;

RugDesign Load(const std::string& name) {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    if (auto error = ReadDesignFile(design, kDesigns / (name + ".txt")))
        throw std::runtime_error(error->Describe());
    return design;
}

double BoxesOf(RugDesign& design) {
    CountingSurface surface;
    DrawRug(design, surface, kDesignViewPlacement, true);
    return surface.boxes;
}

void Rate(benchmark::State& state, double boxes) {
    state.counters["boxes"] = boxes;
    state.counters["boxes/s"] =
        benchmark::Counter(boxes, benchmark::Counter::kIsIterationInvariantRate);
}

QImage ImageAt96Dpi(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    SetLogicalDpi(image, 96);
    image.fill(Qt::white);
    return image;
}

void Trace(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    for (auto _ : state) {
        CountingSurface surface;
        DrawRug(design, surface, kDesignViewPlacement, true);
        benchmark::DoNotOptimize(surface.boxes);
    }
    Rate(state, BoxesOf(design));
}

void DesignView(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    QImage window = ImageAt96Dpi({1920, 1080});
    PainterSurface surface(window);
    for (auto _ : state) {
        ShowDesign(design, surface);
        surface.Finish();
    }
    Rate(state, BoxesOf(design));
}

void RugImage(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    const auto corner = RugFarCorner(design, kRugImagePlacement);
    QImage window = ImageAt96Dpi(
        {static_cast<int>(corner->first / 15) + 20, static_cast<int>(corner->second / 15) + 20});
    PainterSurface surface(window);
    for (auto _ : state) {
        surface.Clear();
        DrawRug(design, surface, kRugImagePlacement, false);
        surface.Finish();
    }
    Rate(state, BoxesOf(design));
}

void File(benchmark::State& state, const std::string& name, const char* kind) {
    RugDesign design = Load(name);
    const auto path =
        std::filesystem::temp_directory_path() / ("tavorin-bench." + std::string(kind));
    for (auto _ : state) {
        if (auto problem = RenderDesignToFile(design, RenderView::Design,
                                              QString::fromStdString(path.string())))
            state.SkipWithError(problem->c_str());
    }
    Rate(state, BoxesOf(design));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// The lines of `tavorin-cli boxes`, to a stream that throws them away.
void Boxes(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    std::ofstream sink("/dev/null", std::ios::binary);
    for (auto _ : state) {
        ListingSurface listing(&sink);
        DrawRug(design, listing, kDesignViewPlacement, false);
        listing.FlushBoxes();
    }
    Rate(state, BoxesOf(design));
}

// What writing the same lines costs at best: boxes already at hand, formatted with to_chars into
// a buffer that goes to the same stream in large writes.
void BoxesReference(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    ListingSurface kept;
    DrawRug(design, kept, kDesignViewPlacement, false);
    std::ofstream sink("/dev/null", std::ios::binary);
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        char* at = buffer.data();
        for (const ListingSurface::Box& box : kept.Boxes()) {
            if (buffer.data() + buffer.size() - at < 100) {
                sink.write(buffer.data(), at - buffer.data());
                at = buffer.data();
            }
            *at++ = box.filled ? 'F' : 'O';
            for (const float value : {box.x1, box.y1, box.x2, box.y2}) {
                *at++ = ' ';
                at = std::to_chars(at, buffer.data() + buffer.size(), value).ptr;
            }
            if (box.filled) {
                *at++ = ' ';
                at = std::to_chars(at, buffer.data() + buffer.size(), box.color).ptr;
            }
            *at++ = '\n';
        }
        sink.write(buffer.data(), at - buffer.data());
    }
    Rate(state, static_cast<double>(kept.Boxes().size()));
}

void Register() {
    for (const char* name : {"example", "dense", "extreme"}) {
        const std::string design = name;
        benchmark::RegisterBenchmark(("Trace/" + design).c_str(), Trace, design)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DesignView/" + design).c_str(), DesignView, design)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RugImage/" + design).c_str(), RugImage, design)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Boxes/" + design).c_str(), Boxes, design)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BoxesReference/" + design).c_str(), BoxesReference, design)
            ->Unit(benchmark::kMillisecond);
        for (const char* kind : {"png", "svg", "pdf"})
            benchmark::RegisterBenchmark(("File/" + design + "/" + kind).c_str(), File, design,
                                         kind)
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
