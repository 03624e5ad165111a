#include "designhistory.h"

namespace {

struct NamedValue {
    DesignValue DesignValues::*member;
    const char* name;
};

constexpr NamedValue kNamedValues[] = {
    {&DesignValues::RugWidth, "rug width"},          {&DesignValues::RugLength, "rug length"},
    {&DesignValues::PicksPerInch, "picks per inch"}, {&DesignValues::StripWidth, "strip width"},
    {&DesignValues::RepeatRatio, "repeat ratio"},    {&DesignValues::Shwoosh, "shwoosh"},
};

// A value as the weaver would say it: "20", "-0.5", "" for none.
std::string Spoken(const DesignValue& value) {
    std::string text = value.PlainForm();
    return text.empty() ? "nothing" : text;
}

} // namespace

DesignValues DesignValues::Of(const RugDesign& design) {
    DesignValues values{design.RugWidth,
                        design.RugLength,
                        design.PicksPerInch,
                        design.StripWidth,
                        design.RepeatRatio,
                        design.Shwoosh,
                        {},
                        {}};
    for (int i = 1; i <= design.SegmentCount; ++i) {
        values.SegmentSizes.push_back(design.SegmentSizes[i]);
        values.ColorNumbers.push_back(design.ColorNumbers[i]);
    }
    return values;
}

void DesignValues::ApplyTo(RugDesign& design) const {
    design.RugWidth = RugWidth;
    design.RugLength = RugLength;
    design.PicksPerInch = PicksPerInch;
    design.StripWidth = StripWidth;
    design.RepeatRatio = RepeatRatio;
    design.Shwoosh = Shwoosh;
    design.SegmentCount = static_cast<std::int16_t>(SegmentSizes.size());
    for (std::size_t i = 0; i < SegmentSizes.size(); ++i) {
        design.SegmentSizes[i + 1] = SegmentSizes[i];
        design.ColorNumbers[i + 1] = ColorNumbers[i];
    }
}

std::string DescribeChange(const DesignValues& before, const DesignValues& after) {
    std::vector<std::string> changes;
    for (const NamedValue& value : kNamedValues)
        if (!(before.*value.member == after.*value.member))
            changes.push_back(std::string(value.name) + " " + Spoken(before.*value.member) +
                              " to " + Spoken(after.*value.member));
    if (before.SegmentSizes != after.SegmentSizes || before.ColorNumbers != after.ColorNumbers)
        changes.push_back("segments");
    if (changes.empty() || changes.size() > 2)
        return "changes";
    return changes.size() == 1 ? changes[0] : changes[0] + ", " + changes[1];
}

void DesignHistory::Record(const DesignState& before, const DesignState& after, std::string what) {
    if (before == after)
        return;
    if (what.empty())
        what = DescribeChange(before.values, after.values);
    m_steps.resize(m_done);
    m_steps.push_back({before, after, std::move(what)});
    m_done = m_steps.size();
}

std::string DesignHistory::UndoText() const {
    return CanUndo() ? m_steps[m_done - 1].what : std::string();
}

std::string DesignHistory::RedoText() const {
    return CanRedo() ? m_steps[m_done].what : std::string();
}

std::optional<DesignState> DesignHistory::Undo() {
    if (!CanUndo())
        return std::nullopt;
    return m_steps[--m_done].before;
}

std::optional<DesignState> DesignHistory::Redo() {
    if (!CanRedo())
        return std::nullopt;
    return m_steps[m_done++].after;
}
