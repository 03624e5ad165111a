#include "terminalqr.h"

#include <memory>
#include <qrencode.h>

std::optional<std::string> TerminalQrCode(const std::string& text) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return std::nullopt;
    constexpr int kQuiet = 2; // modules of light around the code
    const int size = code->width;
    const auto dark = [&](int row, int column) {
        row -= kQuiet;
        column -= kQuiet;
        return row >= 0 && row < size && column >= 0 && column < size &&
               (code->data[row * size + column] & 1) != 0;
    };
    // Light modules are drawn as blocks and dark ones as spaces, so the code shows on the dark
    // background most terminals have; the upper half of each character is the upper module.
    std::string drawn;
    const int across = size + 2 * kQuiet;
    for (int row = 0; row < across; row += 2) {
        for (int column = 0; column < across; ++column) {
            const bool upper = !dark(row, column);
            const bool lower = row + 1 < across && !dark(row + 1, column);
            drawn += upper && lower ? "\u2588" : upper ? "\u2580" : lower ? "\u2584" : " ";
        }
        drawn += '\n';
    }
    return drawn;
}
