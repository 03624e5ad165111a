#include "fabrics.h"

#include "atomicfile.h"
#include "displaytext.h"
#include "numberchars.h"
#include "sidefile.h"
#include "units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The pieces join into a single line, and its leading # makes ParseFabricFileText pass over it.
constexpr std::string_view kHeading =
    "# Tavorin fabrics: color number, own color (#RRGGBB, or - for the palette's), "
    "[length on hand, its width], name\n";
constexpr double kGramsPerOunce = 28.349523125;
// 10,000 square centimeters over those in a square inch: at 2.54 cm to the inch, about 1550.
constexpr double kSquareInchesPerSquareMeter = 10000 / (kCentimetersPerInch * kCentimetersPerInch);
constexpr double kSquareInchesPerSquareYard = 36 * 36;
constexpr double kLightestGramsPerSquareMeter = 10;
constexpr double kHeaviestGramsPerSquareMeter = 2000;

// The first word of `text`, taken off it.
std::string_view TakeWord(std::string_view& text) {
    text = Trimmed(text);
    // With no blank left, find_first_of gives npos, and the minimum makes the word the whole text.
    // Empty text gives an empty word, which the parser takes to mean that a part of the line is
    // missing.
    const auto end = std::min(text.find_first_of(" \t"), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// Cut to 40 bytes before escaping, so that a long line in a damaged file does not flood the
// message it is quoted in.
std::string Quoted(std::string_view text) {
    return "\"" + EscapedControlBytes(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\"");
}

bool HoldsControlCharacter(std::string_view text) {
    // Where char is signed, the bytes of accented letters in UTF-8 are negative and would count as
    // below 0x20; the cast keeps such names allowed. Tabs and line ends do count as control
    // characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// An empty fabric gets no line in the file. "0 in" on hand is not empty, since the weaver said it.
// The width on hand is not asked about: without a length, OnHandText does not write it.
bool IsEmpty(const Fabric& fabric) {
    return fabric.name.empty() && !fabric.ownColor && !fabric.onHand && !fabric.weight &&
           !fabric.picture;
}

// "[3 yd, 45 in] " before the name, or nothing.
std::string StashText(const Fabric& fabric) {
    // The length and width come first and the weight last, so a weight alone gives "[200 g/m2] ".
    // The blank at the end lets the picture or the name follow directly.
    std::string items = OnHandText(fabric);
    if (fabric.weight)
        items += (items.empty() ? "" : ", ") + fabric.weight->Text();
    return items.empty() ? std::string() : "[" + items + "] ";
}

// A number as the weaver typed it, "2,5" where the locale writes a decimal comma, and what
// follows it, trimmed.
std::optional<std::pair<double, std::string>> NumberAndUnit(std::string_view text,
                                                            char decimalSeparator) {
    std::string typed(Trimmed(text));
    // A point already typed wins: the separator is replaced only where the text holds none, so
    // "2.5" also reads in a locale with a decimal comma.
    if (decimalSeparator != '.' && typed.find('.') == std::string::npos)
        std::replace(typed.begin(), typed.end(), decimalSeparator, '.');
    double amount = 0;
    const auto [end, error] = ReadNumberChars(typed.data(), typed.data() + typed.size(), amount);
    if (error != std::errc() || !std::isfinite(amount))
        return std::nullopt;
    // `end` points into `typed`, which is gone after the return, so the unit is copied out. No
    // blank is needed before it: "12in" gives 12 and "in".
    return std::pair{amount, std::string(Trimmed(std::string_view(typed).substr(
                                 static_cast<std::size_t>(end - typed.data()))))};
}

// "3 yd" and "45 in" as text: the shortest digits that read back as the same amount.
std::string AmountText(double amount, const std::string& unit) {
    char text[32];
    const auto end = ShortestChars(text, text + sizeof text, amount);
    return std::string(text, end) + " " + unit;
}

// One fabric's line as FabricFileText writes it, its line end included.
std::string FabricLine(int color, const Fabric& fabric) {
    std::string line = std::to_string(color) + ' ';
    line += fabric.ownColor ? RgbText(*fabric.ownColor) : std::string("-");
    std::string stash = StashText(fabric);
    if (fabric.picture)
        stash += "{" + fabric.picture->width.Text() + " " + fabric.picture->path + "} ";
    if (!stash.empty() || !fabric.name.empty())
        line += ' ' + stash + fabric.name;
    // A line without a name would end in the blank after its bracket or brace: "9 - [3 yd] "
    // becomes "9 - [3 yd]". The loop cannot empty the line, which starts with the color number.
    while (line.back() == ' ')
        line.pop_back();
    return line + '\n';
}

// A picture inside the braces: its width ("12 in" or "12in") and the rest its file, a path from
// the design's folder, so that the design and its pictures move together.
std::optional<FabricPicture> ReadPicture(std::string_view inside) {
    std::string_view rest = inside;
    // The first word is tried alone, for "12in". In "12 in plaid.jpg" it is "12", which has no
    // unit, so the next word is joined to it and "plaid.jpg" is left as the path. A path may hold
    // blanks, as it is all that remains.
    std::string_view word = TakeWord(rest);
    auto width = ParseFabricAmount(word);
    if (!width) {
        const std::string_view unit = TakeWord(rest);
        width = ParseFabricAmount(std::string(word) + " " + std::string(unit));
    }
    const std::string path(Trimmed(rest));
    // ParseFabricAmount lets 0 through because it means none on hand; a picture must cover some
    // width, so 0 is refused here.
    if (!width || width->amount == 0 || path.empty() || HoldsControlCharacter(path))
        return std::nullopt;
    const fs::path relative(path);
    // On Windows "C:plaid.jpg" is not absolute yet names a drive, so the root name is checked as
    // well.
    if (relative.is_absolute() || relative.has_root_name())
        return std::nullopt;
    return FabricPicture{path, *width};
}

// Whether the text in brackets is meant as an amount, even one that does not read ("nan yd",
// "ten yd"): an item of it ends in a unit of length or weight. A name never becomes an amount
// nor an amount part of a name.
bool SaysAnAmount(std::string_view inside) {
    for (std::string_view items = inside; !items.empty();) {
        const auto comma = items.find(',');
        std::string_view item = Trimmed(items.substr(0, comma));
        items = comma == std::string_view::npos ? std::string_view() : items.substr(comma + 1);
        const auto space = item.find_last_of(" \t");
        const std::string_view unit =
            space == std::string_view::npos ? std::string_view() : item.substr(space + 1);
        for (const std::string_view known : {"in", "yd", "cm", "m", "g/m2", "oz/yd2"})
            if (unit == known)
                return true;
    }
    return false;
}

// What is on hand, inside the brackets: a length, its width after a comma, and the fabric's
// weight anywhere among them, each once. Whether it reads.
bool ReadStash(std::string_view stash, Fabric& fabric) {
    // Each item is tried as a weight first, and what is no weight keeps its order: the first is
    // the length, the second the width. "3 yd, 200 g/m2, 45 in" therefore reads like "3 yd, 45 in,
    // 200 g/m2". On false, `fabric` may be partly filled, and the caller must drop it.
    std::vector<std::string_view> lengths;
    while (true) {
        const auto comma = stash.find(',');
        const std::string_view item = stash.substr(0, comma);
        if (const auto weight = ParseFabricWeight(item)) {
            if (fabric.weight)
                return false;
            fabric.weight = weight;
        } else {
            lengths.push_back(item);
        }
        // The item after the last comma is handled before the loop ends. With "3 yd," that item is
        // empty, counts as a width and fails to read below.
        if (comma == std::string_view::npos)
            break;
        stash.remove_prefix(comma + 1);
    }
    if (lengths.size() > 2 || (lengths.empty() && !fabric.weight))
        return false;
    if (!lengths.empty()) {
        fabric.onHand = ParseFabricAmount(lengths[0]);
        if (!fabric.onHand)
            return false;
    }
    if (lengths.size() == 2) {
        // A length of 0 means none on hand, but a width of 0 means nothing and is refused.
        fabric.onHandWidth = ParseFabricAmount(lengths[1]);
        if (!fabric.onHandWidth || fabric.onHandWidth->amount == 0)
            return false;
    }
    return true;
}

} // namespace

double FabricAmount::Inches() const {
    if (unit == "yd")
        return amount * 36;
    if (unit == "cm")
        return amount / kCentimetersPerInch;
    if (unit == "m")
        return amount * 100 / kCentimetersPerInch;
    return amount;
}

std::string FabricAmount::Text() const {
    return AmountText(amount, unit);
}

double FabricWeight::GramsPerSquareInch() const {
    // Ounces a square yard go by way of the square inch: 6 oz/yd2 is 170.1 g over 1296 square
    // inches, about 0.131 g each, and times 1550 about 203.4 g/m2.
    const double gramsPerSquareMeter =
        unit == "oz/yd2"
            ? amount * kGramsPerOunce / kSquareInchesPerSquareYard * kSquareInchesPerSquareMeter
            : amount;
    return gramsPerSquareMeter / kSquareInchesPerSquareMeter;
}

std::string FabricWeight::Text() const {
    return AmountText(amount, unit);
}

std::optional<FabricWeight> ParseFabricWeight(std::string_view text, char decimalSeparator) {
    const auto read = NumberAndUnit(text, decimalSeparator);
    if (!read || (read->second != "g/m2" && read->second != "oz/yd2"))
        return std::nullopt;
    const FabricWeight weight{read->first, read->second};
    // Both units are compared in grams a square meter. The figure has been divided by the square
    // inches and is multiplied back here, which may round it just past a bound. A weight of 0 is
    // refused, unlike a length of 0.
    const double perSquareMeter = weight.GramsPerSquareInch() * kSquareInchesPerSquareMeter;
    // A hair of leeway, so that the bounds typed in either unit read.
    if (!(perSquareMeter >= kLightestGramsPerSquareMeter * (1 - 1e-9) &&
          perSquareMeter <= kHeaviestGramsPerSquareMeter * (1 + 1e-9)))
        return std::nullopt;
    return weight;
}

std::optional<FabricAmount> ParseFabricAmount(std::string_view text, char decimalSeparator) {
    const auto typed = NumberAndUnit(text, decimalSeparator);
    if (!typed)
        return std::nullopt;
    const auto& [amount, unit] = *typed;
    if (unit != "in" && unit != "yd" && unit != "cm" && unit != "m")
        return std::nullopt;
    FabricAmount read{amount, unit};
    // Nothing at all on hand is said as such ("0 in"); anything else is a length to measure.
    if (amount == 0)
        return read;
    // The bounds hold in inches whatever the unit: 277 yd (9972 in) reads, 278 yd (10,008 in) does
    // not. Negative amounts fall below the least.
    if (!(read.Inches() >= kLeastFabricInches && read.Inches() <= kMostFabricInches))
        return std::nullopt;
    return read;
}

std::string OnHandText(const Fabric& fabric) {
    if (!fabric.onHand)
        return {};
    return fabric.onHand->Text() +
           (fabric.onHandWidth ? ", " + fabric.onHandWidth->Text() : std::string());
}

std::optional<OnHand> ParseOnHand(std::string_view text, char decimalSeparator) {
    const std::string_view typed = Trimmed(text);
    // An OnHand with neither part says that nothing was given, which is a valid answer; nullopt at
    // the end says that the text could not be read.
    if (typed.empty())
        return OnHand{};
    if (auto length = ParseFabricAmount(typed, decimalSeparator))
        return OnHand{length, std::nullopt};
    // The comma between length and width is the one both sides of which read as amounts, so that
    // a decimal comma in either is no separator.
    for (std::size_t comma = typed.find(','); comma != std::string_view::npos;
         comma = typed.find(',', comma + 1)) {
        // With a decimal comma, "2,5 m, 110 cm" fails at its first comma, as "2" has no unit, and
        // splits at the second into "2,5 m" and "110 cm".
        const auto length = ParseFabricAmount(typed.substr(0, comma), decimalSeparator);
        const auto width = ParseFabricAmount(typed.substr(comma + 1), decimalSeparator);
        if (length && width && width->amount > 0)
            return OnHand{length, width};
    }
    return std::nullopt;
}

fs::path FabricFileFor(const fs::path& designFile) {
    fs::path file = designFile;
    // `+=` appends to the file name itself, where `/=` would make a path inside a folder of that
    // name.
    return file += ".fabrics";
}

fs::path FabricFileToRead(const fs::path& designFile) {
    const fs::path own = FabricFileFor(designFile);
    fs::path former = designFile;
    // For a design that itself ends in ".fabrics", the replaced ending would give the design file
    // back, and it would be read as its own fabrics.
    if (former.extension() == ".fabrics")
        return own;
    former.replace_extension(".fabrics");
    // "rugdata.txt.bak" would take "rugdata.txt.fabrics" under the former rule: that is the
    // fabric file of rugdata.txt, another design, and never read for this one.
    fs::path whose = former;
    whose.replace_extension();
    std::error_code ec;
    // For "rugdata.txt" the former name is "rugdata.fabrics" and `whose` is "rugdata": without an
    // ending of its own it points to no other design, so the former file may be used.
    if (whose.has_extension() && fs::exists(whose, ec))
        return own;
    // symlink_status does not follow links, so a link whose target is gone still counts as the
    // design's own file and keeps the former one from being read.
    if (!fs::exists(fs::symlink_status(own, ec)) && fs::exists(fs::symlink_status(former, ec)))
        return former;
    return own;
}

std::string FabricFileText(const Fabrics& fabrics) {
    std::string text(kHeading);
    // The map runs in order of color number, which gives the lines their order. With no fabric to
    // write, the heading stands alone.
    for (const auto& [color, fabric] : fabrics)
        if (!IsEmpty(fabric))
            text += FabricLine(color, fabric);
    return text;
}

std::string FabricFileTextOver(std::string_view basis, const Fabrics& fabrics) {
    Fabrics before;
    basis = WithoutByteOrderMark(basis);
    // The whole text is parsed first because a color given twice shows only across lines, not in
    // the line by line reading below. `before` serves this check alone.
    if (basis.empty() || ParseFabricFileText(basis, before, {}))
        return FabricFileText(fabrics);
    std::string text;
    // A line as the weaver wrote it, ended if it was the file's last.
    const auto keep = [&text](std::string_view line) {
        text += line;
        // `line` is never empty, since the loop below takes at least one byte each time. Without
        // the added line end, the next line would run on from this one.
        if (line.back() != '\n')
            text += '\n';
    };
    // The fabrics still without a line. Each is taken out once its line has been dealt with, so
    // that what remains at the end is new.
    Fabrics left = fabrics;
    while (!basis.empty()) {
        const auto end = std::min(basis.find('\n'), basis.size());
        // The line keeps its '\n', and a '\r' before it, so that a kept line comes out byte for
        // byte.
        const std::string_view line = basis.substr(0, std::min(end + 1, basis.size()));
        basis.remove_prefix(line.size());
        // Each fabric line read alone gives its color and fabric; anything else is the weaver's.
        Fabrics one;
        if (ParseFabricFileText(line, one, {}) || one.empty()) {
            keep(line);
            continue;
        }
        const auto& [color, was] = *one.begin();
        const auto now = left.find(color);
        if (now == left.end() || IsEmpty(now->second)) {
            left.erase(color);
            continue;
        }
        // The fabrics are compared, not the texts, so "9   -   denim" keeps its spacing while the
        // fabric is the same. Amounts are written in digits that read back exactly, so saving and
        // reading again does not make a fabric look changed.
        if (now->second == was) {
            keep(line);
        } else {
            text += FabricLine(color, now->second);
        }
        left.erase(now);
    }
    // New fabrics go after everything kept, so the file need not be in color order; the parser
    // takes any order.
    for (const auto& [color, fabric] : left)
        if (!IsEmpty(fabric))
            text += FabricLine(color, fabric);
    return text;
}

std::optional<DesignFileError> ParseFabricFileText(std::string_view text, Fabrics& fabrics,
                                                   const fs::path& file) {
    text = WithoutByteOrderMark(text);
    Fabrics read;
    std::map<int, int> lineOf;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto fault = [&](std::string what) {
            return DesignFileError{file, number, std::move(what)};
        };
        if (Trimmed(line).empty() || Trimmed(line).front() == '#')
            continue;

        std::string_view rest = line;
        const std::string_view colorWord = TakeWord(rest);
        int color = 0;
        const auto [end1, error1] =
            std::from_chars(colorWord.data(), colorWord.data() + colorWord.size(), color);
        if (error1 != std::errc() || end1 != colorWord.data() + colorWord.size() || color < 1 ||
            color > kLastFabricColor)
            return fault("the color number is " + Quoted(colorWord) +
                         ", not a whole number from 1 to 64");
        if (auto first = lineOf.find(color); first != lineOf.end())
            return fault("color " + std::to_string(color) + " is given twice (first on line " +
                         std::to_string(first->second) + ")");

        const std::string_view ownWord = TakeWord(rest);
        Fabric fabric;
        if (ownWord.empty())
            return fault("color " + std::to_string(color) +
                         " needs its own color as #RRGGBB, or - for the palette's");
        if (ownWord != "-") {
            fabric.ownColor = ParseRgbText(ownWord);
            if (!fabric.ownColor)
                return fault("the own color is " + Quoted(ownWord) +
                             ": write it as #RRGGBB, or - for the palette's");
        }
        rest = Trimmed(rest);
        // What is on hand starts with its number, spaces allowed before it; a name may start
        // with a bracket too.
        const std::string_view inside = rest.empty() ? rest : Trimmed(rest.substr(1));
        if (rest.size() > 1 && rest.front() == '[' && !inside.empty() &&
            (std::string_view("0123456789.+-").find(inside.front()) != std::string_view::npos ||
             SaysAnAmount(inside.substr(0, inside.find(']'))))) {
            const auto close = rest.find(']');
            if (close == std::string_view::npos)
                return fault("what is on hand, in brackets, has no closing bracket");
            std::string_view stash = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
            if (!ReadStash(stash, fabric))
                return fault("what is on hand is " + Quoted(stash) +
                             ": write a length and, after a comma, a width, each a number and "
                             "in, yd, cm or m (\"3 yd, 45 in\"), from a hundredth of an inch "
                             "to 10,000 in (a length of 0 for none); a weight from 10 to 2000 "
                             "g/m2 or in oz/yd2 may follow (\"3 yd, 45 in, 200 g/m2\")");
        }
        rest = Trimmed(rest);
        if (!rest.empty() && rest.front() == '{') {
            const auto close = rest.find('}');
            if (close == std::string_view::npos)
                return fault("the picture, in braces, has no closing brace");
            const auto picture = ReadPicture(rest.substr(1, close - 1));
            if (!picture)
                return fault("the picture is " + Quoted(rest.substr(1, close - 1)) +
                             ": write its width on the fabric and its file, by a path from the "
                             "design's folder (\"{12 in plaid.jpg}\")");
            fabric.picture = picture;
            rest.remove_prefix(close + 1);
            if (!Trimmed(rest).empty() && Trimmed(rest).front() == '{')
                return fault("a fabric has one picture, and this line gives a second: " +
                             Quoted(Trimmed(rest).substr(0, Trimmed(rest).find('}') + 1)));
        }
        const std::string_view name = Trimmed(rest);
        if (HoldsControlCharacter(name))
            return fault("the name " + Quoted(name) + " holds a control character");
        fabric.name = name;
        lineOf[color] = number;
        read[color] = std::move(fabric);
    }
    fabrics = std::move(read);
    return std::nullopt;
}

std::optional<DesignFileError> ReadFabricFile(Fabrics& fabrics, const fs::path& file) {
    std::error_code ec;
    // Only a file that is not there at all means no fabrics. A link with a missing target counts
    // as present and goes on to ReadFileWith.
    if (!fs::exists(fs::symlink_status(file, ec))) {
        fabrics.clear();
        return std::nullopt;
    }
    return ReadFileWith(file, "fabric file", [&](std::string_view bytes) {
        return ParseFabricFileText(bytes, fabrics, file);
    });
}

bool NamesAnyFabric(const Fabrics& fabrics) {
    // A weight or a picture alone counts too, as IsEmpty looks at both.
    return std::any_of(fabrics.begin(), fabrics.end(),
                       [](const auto& entry) { return !IsEmpty(entry.second); });
}

std::optional<DesignFileError> FabricFileBytes(const Fabrics& fabrics, const fs::path& file,
                                               const fs::path& basis, std::string& bytes) {
    // A line end in a name would split its line in two, and a color outside the range would make
    // the parser refuse the whole file on the next read.
    for (const auto& [color, fabric] : fabrics)
        if (color < 1 || color > kLastFabricColor || HoldsControlCharacter(fabric.name))
            return DesignFileError{file, 0,
                                   "not saved: the fabric of color " + std::to_string(color) +
                                       " cannot be written as one line"};
    std::string problem;
    bool tooLarge = false;
    // A basis other than `file` carries the weaver's comments over from a file under another name.
    // When nothing can be read, the basis is empty and the text is written afresh.
    const std::string before =
        ReadRegularFile(basis.empty() ? file : basis, kLargestDesignFile, problem, tooLarge)
            .value_or(std::string());
    // `bytes` is filled before its size is judged, so it is to be used only when no fault comes
    // back.
    bytes = FabricFileTextOver(before, fabrics);
    return RefusedAsTooLarge(bytes, file);
}

std::optional<DesignFileError> WriteFabricFile(const Fabrics& fabrics, const fs::path& file,
                                               const fs::path& basis) {
    std::error_code ec;
    std::string text;
    if (auto fault = FabricFileBytes(fabrics, file, basis, text))
        return fault;
    // An existing file is still rewritten when no fabric is left, or the removed fabrics would
    // come back on the next read.
    if (!NamesAnyFabric(fabrics) && !fs::exists(fs::symlink_status(file, ec)))
        return std::nullopt;
    if (auto reason = ReplaceFileAtomically(file, text))
        return DesignFileError{file, 0, *reason};
    return std::nullopt;
}

void ApplyFabricColors(RugDesign& design, const Fabrics& fabrics,
                       const std::map<int, Rgb>& pictureColors) {
    FillPalette(design);
    for (const auto& [color, fabric] : fabrics) {
        const auto pictured = pictureColors.find(color);
        // The fabric's own color goes before its picture's, and with neither the palette's stays.
        // A picture color whose number has no entry in `fabrics` is not used.
        const std::optional<Rgb> shown =
            fabric.ownColor
                ? fabric.ownColor
                : (pictured != pictureColors.end() ? std::optional<Rgb>(pictured->second)
                                                   : std::nullopt);
        // The map can hold any key, and the palette is indexed by the color number itself, so the
        // range is checked before writing.
        if (shown && color >= 1 && color <= kLastFabricColor) {
            design.PaletteRed[color] = DesignValue::Number(RedOf(*shown));
            design.PaletteGreen[color] = DesignValue::Number(GreenOf(*shown));
            design.PaletteBlue[color] = DesignValue::Number(BlueOf(*shown));
        }
    }
}

std::string FabricName(const Fabrics& fabrics, int color) {
    // The text is empty both for a color without an entry and for a fabric without a name.
    const auto found = fabrics.find(color);
    return found == fabrics.end() ? std::string() : found->second.name;
}
