// Any bytes either read into fabrics or give an error naming a line, the fabrics left as they
// were; fabrics that read write back and read again to the same fabrics, and writing those gives
// the same bytes again.
#include "model/fabrics.h"
#include "require.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static Fabrics fabrics;
    const Fabrics before = fabrics;
    if (auto error = ParseFabricFileText(bytes, fabrics, "rugdata.fabrics")) {
        Require(error->line >= 1);
        Require(!error->what.empty());
        Require(fabrics == before);
        return 0;
    }
    for (const auto& [color, fabric] : fabrics) {
        Require(color >= 1 && color <= kLastFabricColor);
        for (const char c : fabric.name)
            Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    const std::string written = FabricFileText(fabrics);
    Fabrics again;
    Require(!ParseFabricFileText(written, again, "rugdata.fabrics"));
    Require(FabricFileText(again) == written);
    for (const auto& [color, fabric] : again)
        Require(fabrics.at(color) == fabric);
    return 0;
}
