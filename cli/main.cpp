// tavorin-cli: the design file checked, and the rug's drawing listed or rendered, without a
// window.

#include "engine/cuttingplan.h"
#include "engine/drawrug.h"
#include "engine/listingsurface.h"
#include "engine/planreport.h"
#include "engine/repeatschedule.h"
#include "model/designfile.h"
#include "model/palette.h"
#include "output/imageexport.h"
#include "output/variationsexport.h"

#include <QGuiApplication>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: tavorin-cli COMMAND [--design PATH] [options]\n"
    "  check [--rewrite]                      read the design file; with --rewrite write it back\n"
    "  summary                                the summary lines under the rug\n"
    "  boxes [--scale S] [--origin X,Y]       every box of the rug's drawing\n"
    "  render --out PATH [--view design|rug] [--dpi N]\n"
    "                                         the design view or the rug alone as a picture\n"
    "                                         (.png, .bmp, .svg or .pdf)\n"
    "  variations --out PATH [--shwoosh-step S] [--ratio-step R]\n"
    "                                         the design with its shwoosh in five steps across\n"
    "                                         and its ratio in three down, as a picture\n"
    "  plan [--csv] [--fabric-width W] [--seam S] [--units in|cm]\n"
    "                                         how to piece the banner and the fabric to buy\n"
    "                                         (W and S in the units; 45 in and 0.25 in)\n";

struct UsageError {
    std::string what;
};

// Options after the command: flags alone, the others with one value each.
class Options {
public:
    Options(const std::vector<std::string>& args, const std::vector<std::string>& flags,
            const std::vector<std::string>& valued) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (Contains(flags, arg)) {
                m_values[arg] = "";
            } else if (Contains(valued, arg)) {
                if (i + 1 == args.size())
                    throw UsageError{arg + " needs a value"};
                m_values[arg] = args[++i];
            } else {
                throw UsageError{"unknown option " + arg};
            }
        }
    }

    bool Has(const std::string& name) const { return m_values.count(name) != 0; }
    std::string Value(const std::string& name, const std::string& fallback) const {
        const auto it = m_values.find(name);
        return it == m_values.end() ? fallback : it->second;
    }

private:
    static bool Contains(const std::vector<std::string>& list, const std::string& item) {
        for (const std::string& entry : list)
            if (entry == item)
                return true;
        return false;
    }

    std::map<std::string, std::string> m_values;
};

double NumberOption(const Options& options, const std::string& name, double fallback) {
    if (!options.Has(name))
        return fallback;
    const auto number = ParseDecimalNumber(options.Value(name, ""));
    if (!number)
        throw UsageError{name + " takes a number"};
    return *number;
}

std::pair<double, double> PairOption(const Options& options, const std::string& name,
                                     std::pair<double, double> fallback) {
    if (!options.Has(name))
        return fallback;
    const std::string text = options.Value(name, "");
    const std::size_t comma = text.find(',');
    const auto x =
        comma == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(0, comma));
    const auto y =
        comma == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(comma + 1));
    if (!x || !y)
        throw UsageError{name + " takes two numbers, X,Y"};
    return {*x, *y};
}

// The application that pictures need: drawing text needs a platform for fonts, never a display.
// The platform's notes about the session (no runtime folder and the like) are no concern of a
// picture.
std::unique_ptr<QGuiApplication> StartPictureMaking() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << message.toStdString() << '\n';
    });
    static int argc = 1;
    static char name[] = "tavorin-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The design read from the file, ready to draw: palette and messages set as at start-up.
std::optional<RugDesign> LoadDesign(const std::string& path) {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    if (auto error = ReadDesignFile(design, path)) {
        std::cerr << error->Describe() << '\n';
        return std::nullopt;
    }
    return design;
}

int Check(const Options& options, const std::string& path) {
    auto design = LoadDesign(path);
    if (!design)
        return 1;
    if (options.Has("--rewrite")) {
        if (auto error = WriteDesignFile(*design, path)) {
            std::cerr << error->Describe() << '\n';
            return 1;
        }
    }
    std::cout << "ok\n";
    return 0;
}

int Summary(const std::string& path) {
    auto design = LoadDesign(path);
    if (!design)
        return 1;
    ListingSurface listing(ListingSurface::BoxKeeping::Drop);
    if (auto problem = DrawRug(*design, listing, kDesignViewPlacement, true)) {
        std::cerr << *problem << '\n';
        return 1;
    }
    // The summary lines are the lines the drawing printed; the rug itself prints none.
    for (const std::string& line : listing.Lines())
        std::cout << line << '\n';
    return 0;
}

int Boxes(const Options& options, const std::string& path) {
    const double scale = NumberOption(options, "--scale", kDesignViewPlacement.Scale);
    const auto [x, y] = PairOption(options, "--origin",
                                   {kDesignViewPlacement.OriginX, kDesignViewPlacement.OriginY});
    auto design = LoadDesign(path);
    if (!design)
        return 1;
    std::ios::sync_with_stdio(false);
    ListingSurface listing(&std::cout);
    const auto problem = DrawRug(*design, listing, DeviceTransform{scale, x, y}, false);
    listing.FlushBoxes();
    if (problem) {
        std::cout.flush();
        std::cerr << *problem << '\n';
        return 1;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}

int Render(const Options& options, const std::string& path) {
    if (!options.Has("--out"))
        throw UsageError{"render needs --out PATH"};
    const std::string view = options.Value("--view", "design");
    if (view != "design" && view != "rug")
        throw UsageError{"--view is design or rug"};
    const double dpi = NumberOption(options, "--dpi", 96);
    if (dpi != static_cast<int>(dpi))
        throw UsageError{"--dpi takes a whole number"};
    auto design = LoadDesign(path);
    if (!design)
        return 1;
    const auto application = StartPictureMaking();
    if (auto problem = RenderDesignToFile(
            *design, view == "rug" ? RenderView::Rug : RenderView::Design,
            QString::fromStdString(options.Value("--out", "")), static_cast<int>(dpi))) {
        std::cerr << *problem << '\n';
        return 1;
    }
    return 0;
}

int Variations(const Options& options, const std::string& path) {
    if (!options.Has("--out"))
        throw UsageError{"variations needs --out PATH"};
    auto design = LoadDesign(path);
    if (!design)
        return 1;
    VariationSteps steps = DefaultVariationSteps(*design);
    steps.shwoosh = NumberOption(options, "--shwoosh-step", steps.shwoosh);
    steps.ratio = NumberOption(options, "--ratio-step", steps.ratio);
    const auto application = StartPictureMaking();
    if (auto problem = RenderVariationsToFile(*design, steps,
                                              QString::fromStdString(options.Value("--out", "")))) {
        std::cerr << *problem << '\n';
        return 1;
    }
    return 0;
}

int Plan(const Options& options, const std::string& path) {
    const std::string unitName = options.Value("--units", "in");
    if (unitName != "in" && unitName != "cm")
        throw UsageError{"--units is in or cm"};
    const PlanUnits units = unitName == "cm" ? PlanUnits::Centimeters : PlanUnits::Inches;
    const double perInch = units == PlanUnits::Centimeters ? 2.54 : 1;
    PlanOptions planOptions;
    planOptions.fabricWidth =
        NumberOption(options, "--fabric-width", planOptions.fabricWidth * perInch) / perInch;
    planOptions.seam = NumberOption(options, "--seam", planOptions.seam * perInch) / perInch;
    auto design = LoadDesign(path);
    if (!design)
        return 1;
    std::string problem;
    const auto plan = MakeCuttingPlan(*design, planOptions, problem);
    if (!plan) {
        std::cerr << problem << '\n';
        return 1;
    }
    std::cout << (options.Has("--csv") ? PlanCsv(*plan, units) : PlanText(*plan, units));
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageError{"no command given"};
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "check") {
        const Options options(rest, {"--rewrite"}, {"--design"});
        return Check(options, options.Value("--design", kDesignFileName));
    }
    if (command == "summary") {
        const Options options(rest, {}, {"--design"});
        return Summary(options.Value("--design", kDesignFileName));
    }
    if (command == "boxes") {
        const Options options(rest, {}, {"--design", "--scale", "--origin"});
        return Boxes(options, options.Value("--design", kDesignFileName));
    }
    if (command == "render") {
        const Options options(rest, {}, {"--design", "--out", "--view", "--dpi"});
        return Render(options, options.Value("--design", kDesignFileName));
    }
    if (command == "variations") {
        const Options options(rest, {}, {"--design", "--out", "--shwoosh-step", "--ratio-step"});
        return Variations(options, options.Value("--design", kDesignFileName));
    }
    if (command == "plan") {
        const Options options(rest, {"--csv"}, {"--design", "--fabric-width", "--seam", "--units"});
        return Plan(options, options.Value("--design", kDesignFileName));
    }
    if (command == "--help" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    throw UsageError{"unknown command " + command};
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "tavorin-cli: " << error.what << '\n' << kUsage;
        return 2;
    }
}
