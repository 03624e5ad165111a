/*
 * Prepares text for messages and lists by escaping control bytes, trimming blanks and shortening
 * long names, and leaves bytes from 0x80 up unchanged so that UTF-8 text stays readable.
 */
#include "displaytext.h"

std::string EscapedControlBytes(std::string_view text) {
    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for values
        // below 0x20, so the comparison needs the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '\0':
            shown += "\\0";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                shown += "\\x";
                shown += kHexDigits[byte >> 4];
                shown += kHexDigits[byte & 0xf];
            } else {
                shown += c;
            }
        }
    }
    return shown;
}

std::string ShownPath(const std::filesystem::path& path) {
    return EscapedControlBytes(path.string());
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // A text of blanks alone has no first character to cut from.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string ShortenedName(std::string_view name, std::size_t most) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A character starts at every byte that does not continue one (10xxxxxx).
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        // Cuts only when a character past the limit begins: with a limit of 3, "abc" stays whole
        // and "abcd" becomes "abc...".
        if (++characters > most)
            return std::string(name.substr(0, i)) + "...";
    }
    return std::string(name);
}
