#pragma once

#include <optional>
#include <string>

// A QR code of `text` drawn in a terminal with half-block characters, two rows of modules to a
// line, dark on light with the quiet zone around it, so that a phone's camera reads it off the
// screen. Nothing when the text cannot be encoded.
std::optional<std::string> TerminalQrCode(const std::string& text);
