/*
 * Decides whether an edit of the design is taken, giving back a message when it is refused and
 * nothing when it passes. Single values are first checked as numbers, then put in a copy of the
 * design that is tried for drawing. Segments go through checks of count, colors and sizes on
 * copied lists. ApplyValues and ApplySegments write to the design after their checks have passed,
 * so a refusal leaves it as it was. NudgeSegment and RearrangeSegments work on a table of segments
 * and leave the rules to ApplySegments.
 */
#include "designrules.h"

#include "engine/trace/drawrug.h"

DesignValue& FieldOf(RugDesign& design, ValueField field) {
    return design.*InfoOf(field).inDesign;
}

const DesignValue& FieldOf(const RugDesign& design, ValueField field) {
    return design.*InfoOf(field).inDesign;
}

bool MustBeAboveZero(ValueField field) {
    return field != ValueField::Shwoosh;
}

std::optional<std::string> NumberRefusal(ValueField field, std::string_view answer) {
    const auto number = ParseDecimalNumber(answer);
    if (!number)
        return "Not a number (type digits such as 20 or 1.5)  Re-enter value";
    // Written as a negated comparison so that a value that is not comparable, NaN, is refused
    // along with 0 and negatives.
    if (MustBeAboveZero(field) && !(*number > 0))
        return "Must be more than 0  Re-enter value";
    return std::nullopt;
}

std::optional<std::string> DrawingRefusal(const RugDesign& current,
                                          const std::optional<DrawingFault>& fault) {
    // TryDrawing gives a fault or nothing, so a result for `current` means the design could not be
    // drawn before the change either. It is tried just when there is a fault to excuse.
    if (!fault || TryDrawing(current))
        return std::nullopt;
    return fault->brief + "  Re-enter value";
}

std::optional<std::string> ValueRefusal(const RugDesign& design, ValueField field,
                                        std::string_view answer) {
    if (auto refusal = NumberRefusal(field, answer))
        return refusal;
    RugDesign candidate = design;
    // The answer is stored as typed, so the trial sees the same text that was checked as a number.
    FieldOf(candidate, field) = DesignValue::Text(std::string(answer));
    return DrawingRefusal(design, TryDrawing(candidate));
}

bool IsSegmentSize(const DesignValue& item) {
    const auto number = item.ToNumber();
    return number && *number >= 0;
}

// Negative sizes are not looked for here: -10 and 110 total 100, which is why ApplySegments runs
// IsSegmentSize first. With n at 0 the total stays 0 and the answer is false.
bool SizesTotalHundredWithoutZero(const DesignList& sizes, int n) {
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        const auto size = sizes[i].ToNumber();
        if (!size)
            return false;
        total = total + *size;
        if (*size == 0)
            return false;
    }
    return total == 100;
}

bool IsColorNumber(const DesignValue& item) {
    const auto number = item.ToNumber();
    return number && *number >= 1 && *number <= 64;
}

std::optional<std::string> CountRefusal(const RugDesign& design, std::optional<double> count) {
    if (!count)
        return std::string(kMsgCountNotANumber);
    // The count is compared as a double, so 10.5 is too many and 0.5 too few, with no rounding
    // first.
    if (*count > 10)
        return design.MsgTooManySegments.PrintedForm();
    if (*count < 1)
        return std::string(kMsgTooFewSegments);
    return std::nullopt;
}

std::optional<std::string> ApplyValues(RugDesign& design, const std::vector<FieldValue>& values) {
    RugDesign candidate = design;
    for (const FieldValue& set : values) {
        // The number is turned into its plain text so that it meets the same check as a typed
        // answer.
        if (auto refusal = NumberRefusal(set.field, DesignValue::Number(set.value).PlainForm()))
            return refusal;
        FieldOf(candidate, set.field) = DesignValue::Number(set.value);
    }
    // The drawing is tried once, after all values are in the copy; trying after each would refuse
    // a set whose first value needs the second.
    if (auto refusal = DrawingRefusal(design, TryDrawing(candidate)))
        return refusal;
    for (const FieldValue& set : values)
        FieldOf(design, set.field) = DesignValue::Number(set.value);
    return std::nullopt;
}

std::optional<SegmentNudge> NudgeSegment(std::vector<SegmentEdit> segments, std::size_t row,
                                         double size) {
    if (segments.size() < 2 || row >= segments.size())
        return std::nullopt;
    const std::size_t neighbour = row + 1 < segments.size() ? row + 1 : row - 1;
    segments[row].size = size;
    double others = 0;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (i != neighbour)
            others = others + segments[i].size;
    // The neighbour gets what is left of 100, not its old size plus the difference. With 50, 30,
    // 20 and row 0 set to 60, the others make 80 and the neighbour gets 20; set to 80, nothing is
    // left and the nudge is refused.
    const double left = 100 - others;
    if (!(left > 0))
        return std::nullopt;
    segments[neighbour].size = left;
    return SegmentNudge{std::move(segments), neighbour};
}

std::optional<std::vector<SegmentEdit>> RearrangeSegments(std::vector<SegmentEdit> segments,
                                                          std::size_t row, SegmentMove move) {
    if (row >= segments.size())
        return std::nullopt;
    const auto at = segments.begin() + static_cast<std::ptrdiff_t>(row);
    switch (move) {
    case SegmentMove::InsertAfter:
        if (segments.size() >= kMostSegmentRows)
            return std::nullopt;
        // Halving comes before the copy, so 40 becomes 20 and 20 and the total holds.
        at->size = at->size / 2;
        segments.insert(at + 1, *at);
        return segments;
    case SegmentMove::Remove: {
        if (segments.size() < 2)
            return std::nullopt;
        const std::size_t neighbour = row + 1 < segments.size() ? row + 1 : row - 1;
        // The size is handed over before the erase, which shifts the later rows and would leave
        // `at` on another segment.
        segments[neighbour].size = segments[neighbour].size + at->size;
        segments.erase(at);
        return segments;
    }
    case SegmentMove::Up:
        if (row == 0)
            return std::nullopt;
        std::swap(*at, *(at - 1));
        return segments;
    case SegmentMove::Down:
        if (row + 1 >= segments.size())
            return std::nullopt;
        std::swap(*at, *(at + 1));
        return segments;
    }
    return std::nullopt;
}

std::vector<SegmentEdit> SegmentsOf(const RugDesign& design) {
    std::vector<SegmentEdit> segments;
    for (int i = 1; i <= design.SegmentCount; ++i)
        segments.push_back({design.SegmentSizes[i].ToNumber().value_or(0),
                            design.ColorNumbers[i].ToNumber().value_or(0)});
    return segments;
}

std::optional<std::string> ApplySegments(RugDesign& design,
                                         const std::vector<SegmentEdit>& segments) {
    if (auto refusal = CountRefusal(design, static_cast<double>(segments.size())))
        return refusal;
    const int n = static_cast<int>(segments.size());
    DesignList sizes = design.SegmentSizes;
    DesignList colors = design.ColorNumbers;
    // A value the weaver left as it was keeps its own form: "12.3456789" stays as written.
    const auto set = [](DesignValue& value, double number) {
        // A value that spells no number differs from whatever number is given, so it is replaced.
        // SegmentsOf shows such a value as 0, and 0 sent back is then refused, as a color or as a
        // size.
        if (value.ToNumber() != number)
            value = DesignValue::Number(number);
    };
    for (int i = 1; i <= n; ++i) {
        set(sizes[i], segments[i - 1].size);
        set(colors[i], segments[i - 1].color);
        if (!IsColorNumber(colors[i]))
            return design.MsgColorRange.PrintedForm();
    }
    // Sizes wait for a second loop so that a bad color in the last segment is still told before a
    // bad size in the first.
    for (int i = 1; i <= n; ++i)
        if (!IsSegmentSize(sizes[i]))
            return design.MsgBadSizes.PrintedForm();
    if (!SizesTotalHundredWithoutZero(sizes, n))
        return design.MsgBadSizes.PrintedForm();
    // CountRefusal has limited n to 1 to 10, so the cast loses nothing.
    design.SegmentCount = static_cast<std::int16_t>(n);
    for (int i = 1; i <= n; ++i) {
        design.SegmentSizes[i] = sizes[i];
        design.ColorNumbers[i] = colors[i];
    }
    return std::nullopt;
}
