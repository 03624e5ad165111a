#pragma once

#include "model/rugdesign.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The default text of a list prompt: entries 1 to n, each as its number text (" 25", "-3",
// " .5"), joined by two spaces. An entry holding text that spells no number shows that text.
std::string FormatNumberList(const DesignList& list, int n);

// Why ParseNumberList stopped before the end of the answer.
enum class ListStop {
    None,      // every item was stored
    ItemTest,  // the caller's item test refused the last item stored
    OutOfRoom, // the answer holds more items than the list has entries; nothing was written past
};

struct ParsedList {
    int count = 0; // items stored, in entries 1 to count
    ListStop stop = ListStop::None;
};

// Tells whether an item just stored may stand.
using ItemTest = std::function<bool(const DesignValue& item)>;

// Splits a typed answer at runs of spaces and stores item i, as a space and its characters, in
// entry i. The first "/" ends the list. With an item test, storing stops at the first item that
// fails it. Entries above the items stored keep what they held.
ParsedList ParseNumberList(std::string_view answer, DesignList& list, const ItemTest& test = {});

// The number an answer begins with, read as the count prompt reads it: blanks are ignored and
// reading ends at the first character that cannot continue the number. Nothing when the answer
// does not begin with a number.
std::optional<double> LeadingNumber(std::string_view answer);
