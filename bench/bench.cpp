// How fast Tavorin draws a design: the trace alone (the arithmetic a design requires), the
// design view into the window's image, the high-resolution rug image, the listing of boxes, PNG,
// SVG and PDF files, the workbench's large view, and how long the window's event loop waits
// while that view draws a huge design on its worker.
#include "engine/looks/finder.h"
#include "engine/looks/variations.h"
#include "engine/pages/designview.h"
#include "engine/trace/countingsurface.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/listingsurface.h"
#include "engine/trace/picktrace.h"
#include "model/designfile.h"
#include "model/palette.h"
#include "output/imageexport.h"
#include "output/paintersurface.h"
#include "output/rugviewimage.h"
#include "output/wovenimage.h"
#include "support/referencetrace.h"
#include "ui/atloomview.h"
#include "ui/cuttingplandialog.h"
#include "ui/findpanel.h"
#include "ui/mainwindow.h"
#include "ui/printerchooser.h"
#include "ui/rugview.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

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

// The reference trace: the strip laid piece by piece with a call per box into a surface that only
// counts, the arithmetic a design requires as it was first written. The other figures are
// multiples of it.
void ReferenceTraceOf(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    const PreparedRug rug = PrepareRug(design);
    for (auto _ : state) {
        CountingSurface surface;
        ReferenceTrace(design, rug, surface, kDesignViewPlacement);
        benchmark::DoNotOptimize(surface.boxes);
    }
    Rate(state, BoxesOf(design));
}

// The trace of whole picks with a consumer that only counts: every pick handed over (`shown`),
// or none, as where no pick covers a pixel's row.
class CountingPicks final : public PickConsumer {
public:
    explicit CountingPicks(bool shown) : m_shown(shown) {}
    bool ShowsPick(float, float) override { return m_shown; }
    void TakePick(float, float, const PickPiece*, std::size_t count) override { pieces += count; }
    std::size_t pieces = 0;

private:
    bool m_shown;
};

void PickTrace(benchmark::State& state, const std::string& name, bool shown) {
    RugDesign design = Load(name);
    const PreparedRug rug = PrepareRug(design);
    for (auto _ : state) {
        CountingPicks picks(shown);
        TraceRugPicks(design, rug, kDesignViewPlacement, picks);
        benchmark::DoNotOptimize(picks.pieces);
    }
    Rate(state, BoxesOf(design));
}

// One candidate of the look finder: the strip laid and its colors read pick by pick, and the
// looks scored; a multiple of PickTrace/hidden, the trace alone.
void LookCandidate(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    const PreparedRug rug = PrepareRug(design);
    for (auto _ : state) {
        const auto grid = ReadPickGrid(design, rug);
        benchmark::DoNotOptimize(ScoreLooks(*grid));
    }
    Rate(state, BoxesOf(design));
}

// The look finder's whole search on `cores` cores, in candidates scored a second.
void FindSearch(benchmark::State& state, const std::string& name, std::size_t cores) {
    const RugDesign design = Load(name);
    const FindQuestion question = QuestionAround(design, PoolingLook::Zigzag);
    long scored = 0;
    for (auto _ : state) {
        std::atomic<long> done{0};
        benchmark::DoNotOptimize(FindLook(design, question, nullptr, &done, cores));
        scored += done.load();
    }
    state.counters["candidates/s"] =
        benchmark::Counter(static_cast<double>(scored), benchmark::Counter::kIsRate);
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

// The rug alone at the high-resolution image's scale; `averaged`, each pixel the colors under it
// by their areas, as a picture file has it, on up to `cores` cores.
void RugImage(benchmark::State& state, const std::string& name, bool averaged, std::size_t cores) {
    RugDesign design = Load(name);
    const auto corner = RugFarCorner(design, kRugImagePlacement);
    QImage window = ImageAt96Dpi(
        {static_cast<int>(corner->first / 15) + 20, static_cast<int>(corner->second / 15) + 20});
    PainterSurface surface(window);
    if (averaged)
        surface.AverageAreas(cores);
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

// The workbench's large view at 1920 x 1080, fitted: what a changed value costs until the view
// is drawn anew, on the worker.
void LiveView(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    // Fitted with a margin of 12 pixels, 15 twips each at 96 dpi.
    const RugViewFrame frame{
        {1920, 1080}, 1, 96, FitRug(PrepareRug(design), 12 * 15, 12 * 15, 1896 * 15, 1056 * 15), 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawRugViewImage(design, PrepareRug(design), frame));
    Rate(state, BoxesOf(design));
}

// The large view at 1920 x 1080 zoomed in until a pick is 8 pixels tall, on the middle of the rug:
// flat, or woven (below that a pick is drawn flat in either look).
// With `pictured`, every color of the design is woven from a 512 x 512 picture of its fabric.
void LiveViewZoomed(benchmark::State& state, const std::string& name, RugStyle style,
                    bool pictured) {
    RugDesign design = Load(name);
    const PreparedRug rug = PrepareRug(design);
    const double scale = rug.numbers.RugLength * rug.numbers.PicksPerInch * 8 * 15;
    const RugViewFrame frame{{1920, 1080}, 1, 96, DeviceTransform{scale, 12 * 15, -scale / 2}};
    ClothPictures pictures;
    if (pictured)
        for (int segment = 1; segment <= design.SegmentCount; ++segment) {
            QImage fabric(512, 512, QImage::Format_RGB32);
            fabric.fill(QColor::fromHsv(segment * 37 % 360, 160, 200));
            pictures[PaletteColor(design, design.ColorNumbers[segment])] = {fabric, 6, 6, kBlack};
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawRugStyleImage(style, design, rug, frame, LoomSettings{},
                                                   nullptr, nullptr, &pictures));
}

// The fifteen pooling variations in a 1920 x 1080 image, each drawn by the engine at its size.
void VariationGrid(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    QImage window = ImageAt96Dpi({1920, 1080});
    PainterSurface surface(window);
    surface.AverageAreas();
    const VariationSteps steps = DefaultVariationSteps(design);
    for (auto _ : state) {
        surface.Clear();
        DrawRugCells(VariationCells(design, steps), surface, 1920 * 15 / kVariationColumns,
                     1080 * 15 / kVariationRows);
        surface.Finish();
    }
    Rate(state, 15 * BoxesOf(design));
}

// The services of a dialog measured alone: nothing to print on, nothing to say.
class NoPrinterChosen final : public PrinterChooser {
public:
    bool Choose(QPrinter&, const QString&) override { return false; }
};
class SilentNotice final : public Notice {
public:
    void Tell(std::string_view, std::string_view) override {}
    bool Confirm(std::string_view, std::string_view, std::string_view, std::string_view) override {
        return false;
    }
};

// The widest gap, in ms, between the calls of a timer that should fire every millisecond on the
// window's thread, from `start` until `done` says the work on a worker is over.
double WidestGap(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double widest = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        widest = std::max(widest, (now - last) / 1e6);
        last = now;
        if (done())
            loop.quit();
    });
    tick.start();
    last = clock.nsecsElapsed();
    start();
    loop.exec();
    return widest;
}

// The longest the window's event loop waits while the large view draws the design on its worker.
void EventLoopGap(benchmark::State& state, const std::string& name) {
    RugDesign design = Load(name);
    RugView view;
    view.resize(1920, 1080);
    view.show();
    // The first showing of the window is no drawing's doing.
    QEventLoop settle;
    QObject::connect(&view, &RugView::drawn, &settle, &QEventLoop::quit);
    view.Show(design, std::make_shared<const PreparedRug>(PrepareRug(design)));
    settle.exec();
    double widest = 0;
    for (auto _ : state) {
        bool drawn = false;
        const QMetaObject::Connection noted =
            QObject::connect(&view, &RugView::drawn, [&] { drawn = true; });
        widest = std::max(
            widest,
            WidestGap(
                [&] { view.Show(design, std::make_shared<const PreparedRug>(PrepareRug(design))); },
                [&] { return drawn; }));
        QObject::disconnect(noted);
    }
    state.counters["widest_gap_ms"] = widest;
    Rate(state, BoxesOf(design));
}

// The same while At the loom lays the design's picks and tries its drifts on a worker.
void EventLoopGapAtTheLoom(benchmark::State& state, const std::string& name) {
    const RugDesign design = Load(name);
    const auto file = std::filesystem::temp_directory_path() / "tavorin-bench-loom.txt";
    double widest = 0;
    for (auto _ : state) {
        std::unique_ptr<AtLoomView> view;
        widest =
            std::max(widest, WidestGap(
                                 [&] {
                                     view = std::make_unique<AtLoomView>(
                                         design, file, Fabrics{}, PlanUnits::Inches, nullptr,
                                         nullptr, PlanOptions{}, AtLoomView::Laying::OnAWorker);
                                 },
                                 [&] { return view && view->Ready(); }));
    }
    state.counters["widest_gap_ms"] = widest;
}

// The same while the cutting plan is opened and made again for each of ten fabric widths stepped
// through.
void EventLoopGapCuttingPlan(benchmark::State& state, const std::string& name) {
    const RugDesign design = Load(name);
    QSettings settings(QString::fromStdString(
                           (std::filesystem::temp_directory_path() / "tavorin-bench.ini").string()),
                       QSettings::IniFormat);
    NoPrinterChosen printers;
    SilentNotice notice;
    double widest = 0;
    double inches = 40;
    for (auto _ : state) {
        std::unique_ptr<CuttingPlanDialog> dialog;
        widest = std::max(
            widest,
            WidestGap(
                [&] {
                    dialog = std::make_unique<CuttingPlanDialog>(design, Fabrics{}, settings,
                                                                 printers, notice);
                    auto* width = dialog->findChild<QDoubleSpinBox*>("FabricWidth");
                    for (int step = 0; step < 10; ++step)
                        width->setValue(inches += 0.5);
                },
                [&] {
                    return CuttingPlanDialog::RememberedOptions(settings).fabricWidth == inches;
                }));
    }
    state.counters["widest_gap_ms"] = widest;
}

// The same while the finder searches around the design on every core and draws its results.
void EventLoopGapFinder(benchmark::State& state, const std::string& name) {
    const RugDesign design = Load(name);
    FindPanel finder;
    finder.resize(900, 700);
    finder.Show(design);
    double widest = 0;
    for (auto _ : state) {
        bool searched = false;
        const QMetaObject::Connection noted =
            QObject::connect(&finder, &FindPanel::searched, [&] { searched = true; });
        widest = std::max(widest, WidestGap([&] { finder.Find(); }, [&] { return searched; }));
        QObject::disconnect(noted);
    }
    state.counters["widest_gap_ms"] = widest;
}

// From nothing to a window shown and started: Tavorin's, with the example design read and drawn,
// against a minimal widgets window (a main window holding a label) in the same process.
void FirstWindow(benchmark::State& state, bool tavorin) {
    const auto folder = std::filesystem::temp_directory_path() / "tavorin-bench-start";
    std::filesystem::create_directories(folder);
    const auto file = folder / "rugdata.txt";
    std::filesystem::copy_file(kDesigns / "example.txt", file,
                               std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state) {
        std::unique_ptr<QMainWindow> window;
        if (tavorin) {
            window = std::make_unique<MainWindow>(file);
        } else {
            window = std::make_unique<QMainWindow>();
            window->setCentralWidget(new QLabel(QStringLiteral("Rug")));
        }
        window->show();
        // Tavorin starts once its window is on screen: what was queued then is part of it.
        QEventLoop started;
        QTimer::singleShot(0, &started, &QEventLoop::quit);
        started.exec();
        benchmark::DoNotOptimize(window.get());
    }
    std::filesystem::remove_all(folder);
}

// A benchmark registered with the fastest of its repetitions as one more statistic: on a shared
// machine, the run least disturbed by others.
template <typename... Args> benchmark::internal::Benchmark* Registered(Args&&... args) {
    return benchmark::RegisterBenchmark(std::forward<Args>(args)...)
        ->ComputeStatistics("fastest", [](const std::vector<double>& runs) {
            return *std::min_element(runs.begin(), runs.end());
        });
}

void Register() {
    Registered("FirstWindow/tavorin", FirstWindow, true)->Unit(benchmark::kMillisecond);
    Registered("FirstWindow/minimal", FirstWindow, false)->Unit(benchmark::kMillisecond);
    Registered("EventLoopGap/huge", EventLoopGap, std::string("huge"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    Registered("EventLoopGap/at-the-loom/huge", EventLoopGapAtTheLoom, std::string("huge"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    Registered("EventLoopGap/finder/huge", EventLoopGapFinder, std::string("huge"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    Registered("EventLoopGap/cutting-plan/huge", EventLoopGapCuttingPlan, std::string("huge"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (const char* name : {"example", "dense", "extreme"}) {
        const std::string design = name;
        Registered(("Trace/" + design).c_str(), Trace, design)->Unit(benchmark::kMillisecond);
        Registered(("ReferenceTrace/" + design).c_str(), ReferenceTraceOf, design)
            ->Unit(benchmark::kMillisecond);
        Registered(("PickTrace/shown/" + design).c_str(), PickTrace, design, true)
            ->Unit(benchmark::kMillisecond);
        Registered(("PickTrace/hidden/" + design).c_str(), PickTrace, design, false)
            ->Unit(benchmark::kMillisecond);
        Registered(("DesignView/" + design).c_str(), DesignView, design)
            ->Unit(benchmark::kMillisecond);
        Registered(("LookCandidate/" + design).c_str(), LookCandidate, design)
            ->Unit(benchmark::kMillisecond);
        for (const std::size_t cores : {1, 2})
            Registered(("FindSearch/" + design + "/cores:" + std::to_string(cores)).c_str(),
                       FindSearch, design, cores)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        Registered(("RugImage/" + design).c_str(), RugImage, design, false, 1)
            ->Unit(benchmark::kMillisecond);
        Registered(("RugImage/averaged/" + design).c_str(), RugImage, design, true, 1)
            ->Unit(benchmark::kMillisecond);
        Registered(("RugImage/averaged/cores:2/" + design).c_str(), RugImage, design, true, 2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        Registered(("Boxes/" + design).c_str(), Boxes, design)->Unit(benchmark::kMillisecond);
        Registered(("BoxesReference/" + design).c_str(), BoxesReference, design)
            ->Unit(benchmark::kMillisecond);
        Registered(("LiveView/" + design).c_str(), LiveView, design)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        Registered(("VariationGrid/" + design).c_str(), VariationGrid, design)
            ->Unit(benchmark::kMillisecond);
        Registered(("LiveViewZoomed/flat/" + design).c_str(), LiveViewZoomed, design,
                   RugStyle::Flat, false)
            ->Unit(benchmark::kMillisecond);
        Registered(("LiveViewZoomed/woven/" + design).c_str(), LiveViewZoomed, design,
                   RugStyle::Woven, false)
            ->Unit(benchmark::kMillisecond);
        Registered(("LiveViewZoomed/woven-pictured/" + design).c_str(), LiveViewZoomed, design,
                   RugStyle::Woven, true)
            ->Unit(benchmark::kMillisecond);
        for (const char* kind : {"png", "svg", "pdf"})
            Registered(("File/" + design + "/" + kind).c_str(), File, design, kind)
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The window's settings go to a test location, never to the weaver's own.
    QStandardPaths::setTestModeEnabled(true);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
