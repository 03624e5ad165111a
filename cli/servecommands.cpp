// The page served to a browser, and a design handed over in a link.

#include "commandrun.h"
#include "commands.h"
#include "engine/trace/drawrug.h"
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/displaytext.h"
#include "model/fabrics.h"
#include "model/loomsettings.h"
#include "pageserver.h"
#include "sharelink.h"
#include "terminalqr.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

namespace {

// The port the page is served on unless another is asked for.
constexpr int kServedPort = 8750;

// An address of this computer that a phone on the same network reaches: its first IPv4 address
// that is up and not the loopback; the loopback when it has none.
QString NetworkAddress() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!(interface.flags() & QNetworkInterface::IsUp) ||
            (interface.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

// A link that carries the design at `path` and the fabric and loom files beside it, after `base`
// (the address of a page): nothing is uploaded, the link itself holds them.
std::string ShareLink(const std::string& base, const std::filesystem::path& path) {
    const auto read = [](const std::filesystem::path& file) -> std::optional<std::string> {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
            return std::nullopt;
        std::string problem;
        bool tooLarge = false;
        auto bytes = ReadRegularFile(file, kLargestDesignFile, problem, tooLarge, "file");
        if (!bytes)
            throw Failure{ShownPath(file) + ": " +
                          (tooLarge ? std::string("is too large to be beside a design") : problem)};
        return bytes;
    };
    // Read as the page reads it, so that a design the page cannot open is said here.
    KeptDesign kept;
    if (auto error = LoadKeptDesign(path, kept))
        throw Failure{error->Describe()};
    const auto design = read(path);
    if (!design)
        throw Failure{ShownPath(path) + ": cannot open: No such file or directory"};
    const std::string fragment =
        ShareFragment(path.filename().string(), *design,
                      {read(FabricFileToRead(path)), read(LoomFileFor(path)), {}});
    return base + "#" + fragment;
}

} // namespace

int Share(const QCommandLineParser& parser) {
    const std::string path = Value(parser, "design", kDesignFileName);
    if (path == kStandardStream)
        throw UsageError{"share carries a design file and the files beside it: give a file",
                         "share"};
    std::cout << ShareLink(Value(parser, "base", "http://127.0.0.1:8750/"), path) << "\n";
    return 0;
}

int Serve(const QCommandLineParser& parser) {
    const double port = NumberOption(parser, "port", kServedPort, "serve");
    if (port != std::floor(port) || port < 0 || port > 65535)
        throw UsageError{"--port takes a whole number from 0 to 65535", "serve"};
    std::optional<std::filesystem::path> design;
    if (parser.isSet(QStringLiteral("design"))) {
        const std::string path = Value(parser, "design");
        if (path == kStandardStream)
            throw UsageError{"serve reads the design afresh for each request: give a file",
                             "serve"};
        // Read once now, so that a design that cannot be read is said before anyone asks.
        RugDesign read;
        if (auto error = ReadDesignFile(read, path))
            throw Failure{error->Describe()};
        design = std::filesystem::absolute(path);
    }
    static int argc = 1;
    static char name[] = "tavorin-cli";
    static char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const auto site = FindSite();
    if (!site)
        throw Failure{"the web page is not built here: build it with ./run --web"};
    PageServer server(*site, design);
    const bool lan = parser.isSet(QStringLiteral("lan"));
    if (auto problem = server.Listen(lan ? QHostAddress(QHostAddress::AnyIPv4)
                                         : QHostAddress(QHostAddress::LocalHost),
                                     static_cast<quint16>(port)))
        throw Failure{"cannot serve on port " + std::to_string(static_cast<int>(port)) + ": " +
                      *problem};
    const std::string address =
        "http://" + (lan ? NetworkAddress() : QStringLiteral("127.0.0.1")).toStdString() + ":" +
        std::to_string(server.Port()) + "/";
    std::cout << "Serving Tavorin at " << address
              << (design ? " with the design " + ShownPath(*design) + ", to read" : "") << "\n";
    if (lan) {
        if (const auto code = TerminalQrCode(address))
            std::cout << *code;
        std::cout << "Open it on a phone or tablet on the same network.\n";
        if (design)
            std::cout << "Or open this link, which carries the design itself, on any copy of the "
                         "page:\n"
                      << ShareLink(address, *design) << "\n";
    }
    std::cout << "Press Ctrl+C to stop.\n" << std::flush;
    return QCoreApplication::exec();
}
