/*
 * Packs a design and the files beside it into the text of a link's fragment. ShareFragment builds
 * one JSON text, deflates it and writes the result in base64url, each step taking the whole string
 * of the step before.
 */
#include "sharelink.h"

#include <zlib.h>

namespace {

// A JSON string of bytes: each byte one character, those that are no plain ASCII escaped.
std::string JsonText(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            text += "\\u00";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text + "\"";
}

// A file that is absent gives a bare null, an empty one "", so the two stay distinct.
std::string JsonOrNull(const std::optional<std::string>& bytes) {
    return bytes ? JsonText(*bytes) : std::string("null");
}

// Deflated as a raw stream, as the browser's DecompressionStream("deflate-raw") reads it.
std::string Deflated(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits make zlib leave out its header and checksum, which a raw stream must
    // not have.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // Room for the worst case, asked after the init because it depends on those settings, lets one
    // Z_FINISH call take everything.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Base64Url(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    std::size_t at = 0;
    // Adding to `at` avoids subtracting from an unsigned size, which would wrap below two bytes.
    for (; at + 2 < bytes.size(); at += 3) {
        const unsigned word = (static_cast<unsigned char>(bytes[at]) << 16) |
                              (static_cast<unsigned char>(bytes[at + 1]) << 8) |
                              static_cast<unsigned char>(bytes[at + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kDigits[(word >> shift) & 63];
    }
    // One byte left gives two digits and two give three, without '=' padding: 0x4D alone becomes
    // "TQ".
    const std::size_t left = bytes.size() - at;
    if (left > 0) {
        unsigned word = static_cast<unsigned char>(bytes[at]) << 16;
        if (left == 2)
            word |= static_cast<unsigned char>(bytes[at + 1]) << 8;
        text += kDigits[(word >> 18) & 63];
        text += kDigits[(word >> 12) & 63];
        if (left == 2)
            text += kDigits[(word >> 6) & 63];
    }
    return text;
}

} // namespace

std::string ShareFragment(const std::string& name, const std::string& design,
                          const BesideBytes& beside) {
    const std::string json =
        "{\"v\":1,\"name\":" + JsonText(name) + ",\"design\":" + JsonText(design) +
        ",\"fabrics\":" + JsonOrNull(beside.fabrics) + ",\"loom\":" + JsonOrNull(beside.loom) + "}";
    return "share=" + Base64Url(Deflated(json));
}
