// How fast Tavorin draws a design: the trace alone (the arithmetic a design requires), the
// design view into the window's image, the high-resolution rug image, and SVG and PDF files.
#include "engine/countingsurface.h"
#include "engine/designview.h"
#include "engine/drawrug.h"
#include "model/designfile.h"
#include "model/palette.h"
#include "output/imageexport.h"
#include "output/paintersurface.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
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

void Register() {
    for (const char* name : {"example", "dense", "extreme"}) {
        const std::string design = name;
        benchmark::RegisterBenchmark(("Trace/" + design).c_str(), Trace, design)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DesignView/" + design).c_str(), DesignView, design)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RugImage/" + design).c_str(), RugImage, design)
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
