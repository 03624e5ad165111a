/*
 * Turns a design into the lines of its file and back. Writing makes the text, checks its size,
 * parses it into a scratch design as a trial, and only then replaces the file. Reading fetches the
 * bytes under the same size limit and uses the same parser, so both directions agree on what is
 * acceptable. The parser keeps the first error it meets and answers later requests with empty
 * values, so the reading code runs straight through and checks once at the end. The caller's
 * design is assigned only after that check.
 */
#include "designfile.h"

#include "atomicfile.h"
#include "displaytext.h"

#include <cmath>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kLineCount = 18;

// The line of the design file that holds each value, by its place after label n.
constexpr int ValueLine(int label) {
    return 2 * label;
}

// The lines are views into `text`, which must outlive them. A final newline adds no empty line:
// "a\r\nb\r\n" gives "a" and "b", while the empty line inside "a\n\nb" is kept, so line numbers
// stay true.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // Without this break the loop would never end: npos + 1 wraps to 0, and nothing would be
        // removed from the text.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The cut is made before escaping, so an escape such as "\x1b" is never split; the quoted result
// can therefore be longer than 40 characters.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string shown = EscapedControlBytes(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += "...";
    return "\"" + shown + "\"";
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Takes line numbers from 1 and reads m_lines[line - 1] only after Require has agreed. It holds
// views into the text given to the constructor, so that text must stay alive as long as the parser
// does.
class Parser {
public:
    Parser(std::string_view text, fs::path file)
        : m_lines(SplitLines(text)), m_file(std::move(file)) {}

    std::optional<DesignFileError> Error() const { return m_error; }

    std::string Label(int line) {
        if (!Require(line))
            return {};
        return std::string(m_lines[line - 1]);
    }

    DesignValue Value(int line, std::string_view name) {
        if (!Require(line))
            return {};
        return Field(line, m_lines[line - 1], name);
    }

    // Gives 0 on any failure. That 0 never reaches a list's length check, because the recorded
    // error makes List return at once.
    std::int16_t Count(int line) {
        if (!Require(line))
            return 0;
        const std::string_view field = TrimBlanks(m_lines[line - 1]);
        const auto number = ParseDecimalNumber(field);
        // Fail returns nothing, so the comma operator records the error and still hands 0 to the
        // return.
        if (!number)
            return Fail(line, "the number of segments is " + Quoted(field) + ", not a number"), 0;
        // Goes by the number and not its spelling: "3.0" and "3e1" pass, "2.5" does not.
        if (*number != std::trunc(*number))
            return Fail(line, "the number of segments must be a whole number"), 0;
        // This must come before the cast, since converting a double outside the range of int16_t
        // is undefined. It also bounds the indexes that List and the final copy use.
        if (*number < 1 || *number > kListCapacity)
            return Fail(line, "the number of segments must be from 1 to " +
                                  std::to_string(kListCapacity)),
                   0;
        return static_cast<std::int16_t>(*number);
    }

    // Fills entries 1 to `count` and leaves entry 0 alone. A bad field stops it with the earlier
    // entries already stored, so `into` should belong to a design that is dropped on error.
    void List(int line, int count, DesignList& into, std::string_view name) {
        if (!Require(line))
            return;
        std::string_view rest = m_lines[line - 1];
        std::vector<std::string_view> fields;
        for (;;) {
            const std::size_t comma = rest.find(',');
            // Every comma separates two fields, even empty ones: "1,2," holds three, and an empty
            // line holds one empty field, which is a valid list when the count is 1.
            fields.push_back(rest.substr(0, comma));
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
        if (static_cast<int>(fields.size()) != count) {
            Fail(line, "the " + std::string(name) + " line holds " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " value" : " values") +
                           " where the number of "
                           "segments is " +
                           std::to_string(count));
            return;
        }
        for (int i = 1; i <= count && !m_error; ++i)
            into[i] = Field(line, fields[i - 1], name);
    }

private:
    bool Require(int line) {
        if (m_error)
            return false;
        if (line > static_cast<int>(m_lines.size())) {
            Fail(line, m_lines.empty()
                           ? std::string("the file is empty")
                           : "the file ends after line " + std::to_string(m_lines.size()) + " of " +
                                 std::to_string(kLineCount));
            return false;
        }
        return true;
    }

    // A blank field is an empty value and not an error. This matches PrintedForm, which prints
    // nothing for an empty value, so unassigned values survive a save and reload.
    DesignValue Field(int line, std::string_view field, std::string_view name) {
        field = TrimBlanks(field);
        if (field.empty())
            return {};
        const auto number = ParseDecimalNumber(field);
        if (!number) {
            Fail(line, std::string(name) + " is " + Quoted(field) + ", not a number");
            return {};
        }
        return DesignValue::Number(*number);
    }

    void Fail(int line, std::string what) {
        // Later faults are dropped, so the order of calls decides which one is reported.
        if (!m_error)
            m_error = DesignFileError{m_file, line, std::move(what)};
    }

    std::vector<std::string_view> m_lines;
    fs::path m_file;
    std::optional<DesignFileError> m_error;
};

// Numbers bring their own spaces, so 2 and 3 become " 2 , 3 " and the line end. A count of 0
// writes nothing, not even the line end; WriteDesignFile refuses such a design because Count wants
// at least 1.
void AppendList(std::string& out, const DesignList& list, int count) {
    for (int i = 1; i <= count; ++i) {
        out += list[i].PrintedForm();
        out += i < count ? std::string_view(",") : kLineEnd;
    }
}

} // namespace

std::string DesignFileError::Describe() const {
    std::string text = ShownPath(file) + ": ";
    if (line > 0)
        text += "line " + std::to_string(line) + ": ";
    return text + what;
}

std::string DesignFileText(const RugDesign& design) {
    const DesignValue* values[] = {&design.RugWidth, &design.RugLength, &design.PicksPerInch,
                                   &design.StripWidth, &design.RepeatRatio};
    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += kLineEnd;
    };
    for (int label = 1; label <= 5; ++label) {
        line(design.FileLabels[label]);
        line(values[label - 1]->PrintedForm());
    }
    line(design.FileLabels[6]);
    line(PrintedNumber(design.SegmentCount));
    line(design.FileLabels[7]);
    AppendList(out, design.SegmentSizes, design.SegmentCount);
    line(design.FileLabels[8]);
    AppendList(out, design.ColorNumbers, design.SegmentCount);
    line(design.FileLabels[9]);
    line(design.Shwoosh.PrintedForm());
    return out;
}

std::optional<DesignFileError> ParseDesignFileText(std::string_view text, RugDesign& design,
                                                   const fs::path& file) {
    Parser parser(text, file);
    // Everything is read into this scratch design, so a fault on the last line leaves the caller's
    // design as it was.
    RugDesign read;
    // In file order, so that the first fault in the file is the one reported.
    auto labelled = [&](int label) { read.FileLabels[label] = parser.Label(2 * label - 1); };
    labelled(1);
    read.RugWidth = parser.Value(ValueLine(1), "the width of the rug");
    labelled(2);
    read.RugLength = parser.Value(ValueLine(2), "the length of the rug");
    labelled(3);
    read.PicksPerInch = parser.Value(ValueLine(3), "picks per inch");
    labelled(4);
    read.StripWidth = parser.Value(ValueLine(4), "the width of the unwoven weft");
    labelled(5);
    read.RepeatRatio = parser.Value(ValueLine(5), "the repeat ratio");
    labelled(6);
    const std::int16_t count = parser.Count(ValueLine(6));
    labelled(7);
    parser.List(ValueLine(7), count, read.SegmentSizes, "segment sizes");
    labelled(8);
    parser.List(ValueLine(8), count, read.ColorNumbers, "color numbers");
    labelled(9);
    read.Shwoosh = parser.Value(ValueLine(9), "the shwoosh");
    if (auto error = parser.Error())
        return error;

    design.FileLabels = read.FileLabels;
    design.RugWidth = read.RugWidth;
    design.RugLength = read.RugLength;
    design.PicksPerInch = read.PicksPerInch;
    design.StripWidth = read.StripWidth;
    design.RepeatRatio = read.RepeatRatio;
    design.SegmentCount = count;
    // Copied one by one because entries past `count` in the caller's design must keep their
    // values; copying the whole lists would overwrite them with the scratch design's.
    for (int i = 1; i <= count; ++i) {
        design.SegmentSizes[i] = read.SegmentSizes[i];
        design.ColorNumbers[i] = read.ColorNumbers[i];
    }
    design.Shwoosh = read.Shwoosh;
    return std::nullopt;
}

// The limit itself is allowed: 1048576 bytes pass and one more is refused.
std::optional<DesignFileError> RefusedAsTooLarge(std::string_view text, const fs::path& file) {
    if (text.size() <= kLargestDesignFile)
        return std::nullopt;
    return DesignFileError{file, 0,
                           "not saved, because at " + std::to_string(text.size()) +
                               " bytes it would be too large to read back (at most " +
                               std::to_string(kLargestDesignFile) + ")"};
}

std::optional<DesignFileError> WriteDesignFile(const RugDesign& design, const fs::path& file,
                                               const LastLook& lastLook) {
    const std::string text = DesignFileText(design);
    if (auto refusal = RefusedAsTooLarge(text, file))
        return refusal;
    // Only the outcome of this trial matters. The parsed values are discarded, so the caller's
    // design still holds its typed texts after a write.
    RugDesign check;
    if (auto error = ParseDesignFileText(text, check, file)) {
        // The line number from the trial is kept, so the message points at the value that cannot
        // be read, for instance a typed "abc" in a number's place.
        error->what = "not saved, because it would not read back: " + error->what;
        return error;
    }
    if (auto reason = ReplaceFileAtomically(file, text, lastLook))
        return DesignFileError{file, 0, *reason};
    return std::nullopt;
}

std::optional<DesignFileError>
ReadFileWith(const fs::path& file, const char* kind,
             const std::function<std::optional<DesignFileError>(std::string_view)>& parse) {
    std::string problem;
    bool tooLarge = false;
    const auto bytes = ReadRegularFile(file, kLargestDesignFile, problem, tooLarge, kind);
    // Tested before `bytes`, because a file that is too large also comes back without bytes and
    // would otherwise be reported with whatever `problem` holds.
    if (tooLarge)
        return DesignFileError{file, 0, std::string("is too large to be a ") + kind};
    if (!bytes)
        return DesignFileError{file, 0, problem};
    // The view handed to `parse` is valid only during this call; whatever must last has to be
    // copied out.
    return parse(*bytes);
}

std::optional<DesignFileError> ReadDesignFile(RugDesign& design, const fs::path& file) {
    return ReadFileWith(file, "design file", [&](std::string_view bytes) {
        return ParseDesignFileText(bytes, design, file);
    });
}

// Writing takes the design as const, so the read is the only step that changes it: a typed "25"
// becomes the number 25. If that read fails, the design keeps its typed texts.
std::optional<DesignFileError> SaveAndReload(RugDesign& design, const fs::path& file,
                                             const LastLook& lastLook) {
    if (auto error = WriteDesignFile(design, file, lastLook))
        return error;
    // The file was saved; whatever stops it from reading back happened to it since.
    auto error = ReadDesignFile(design, file);
    if (error) {
        // Lets a caller tell this error from one where the old file still stands.
        error->saved = true;
        error->what = "was saved, but reading it back failed: " + error->what;
    }
    return error;
}
