/*
 * Turns list entries into prompt text and typed answers back into entries. ParseNumberList only
 * splits and stores text, leaving the judgement of items to the caller's test or a later check.
 */
#include "numberlist.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string EntryText(const DesignValue& entry) {
    if (const auto number = entry.ToNumber())
        return NumberText(*number);
    return entry.PrintedForm();
}

std::string_view WithoutLeadingSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view WithoutTrailingSpaces(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

} // namespace

std::string FormatNumberList(const DesignList& list, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
        text += EntryText(list[i]);
        if (i < n)
            text += "  ";
    }
    return text;
}

ParsedList ParseNumberList(std::string_view answer, DesignList& list, const ItemTest& test) {
    // The added "/" means that every search below finds a separator, so `end` is a valid index
    // even for an empty answer.
    const std::string marked =
        std::string(WithoutTrailingSpaces(WithoutLeadingSpaces(answer))) + "/";
    std::string_view rest = marked;
    ParsedList parsed;

    // Stores one item; false when the list must stop there.
    auto store = [&](std::string item) {
        // Room is checked before the count rises, so no entry above kListCapacity is written.
        if (parsed.count == kListCapacity) {
            parsed.stop = ListStop::OutOfRoom;
            return false;
        }
        ++parsed.count;
        list[parsed.count] = DesignValue::Text(std::move(item));
        // The item is tested after it is stored, so a refused item is counted and stays in the
        // list.
        if (test && !test(list[parsed.count])) {
            parsed.stop = ListStop::ItemTest;
            return false;
        }
        return true;
    };

    for (;;) {
        const std::size_t end = rest.find_first_of(" /");
        // An empty answer still stores one item, a lone space, and gives a count of 1.
        std::string item = " " + std::string(rest.substr(0, end));
        if (rest[end] == '/') {
            store(std::move(item));
            return parsed;
        }
        if (!store(std::move(item)))
            return parsed;
        // Skipping the whole run of spaces keeps "25  75" at two items; otherwise a blank item
        // would come between them.
        rest = WithoutLeadingSpaces(rest.substr(end + 1));
    }
}

std::optional<double> LeadingNumber(std::string_view answer) {
    std::string compact;
    // Blanks are dropped before the number is read, so "1 0" reads as 10, while "12 inches" stops
    // at the "i" and reads as 12.
    for (char c : answer) {
        if (IsBlank(c))
            continue;
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            break;
        compact += c;
    }
    // The longest beginning that is a number: "3e" reads as 3, "4.5.6" as 4.5.
    for (std::size_t length = compact.size(); length > 0; --length)
        if (auto number = ParseDecimalNumber(std::string_view(compact).substr(0, length)))
            return number;
    return std::nullopt;
}
