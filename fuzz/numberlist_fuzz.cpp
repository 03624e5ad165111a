// Any answer to the segment sizes or colors question is stored, refused or put back as the
// editors promise, and nothing is written past the lists. The first byte picks the editor and
// the segment count; the rest is the answer.
#include "editors/coloreditor.h"
#include "editors/segmentsizeseditor.h"
#include "engine/trace/countingsurface.h"
#include "model/palette.h"
#include "model/starterdesign.h"
#include "require.h"

#include <cstdint>
#include <string>

namespace {

// Gives the fuzzed answer first, then an answer that every editor accepts.
class Services final : public Prompt,
                       public Alert,
                       public MessageLabel,
                       public Notice,
                       public PictureBox {
public:
    Services(std::string answer, std::string fallback)
        : m_answer(std::move(answer)), m_fallback(std::move(fallback)) {}
    void SetFallback(std::string fallback) { m_fallback = std::move(fallback); }
    std::string Ask(const PromptRequest&) override {
        ++asked;
        Require(asked <= 3); // an empty answer asks once more, then the fallback is accepted
        if (asked == 1)
            return m_answer;
        return asked == 2 && m_answer.empty() ? std::string() : m_fallback;
    }
    void Sound() override {}
    void SetCaption(std::string_view) override {}
    void SetVisible(bool) override {}
    bool IsVisible() const override { return false; }
    void Tell(std::string_view, std::string_view) override {}
    // The list editors write no file; were one asked about, it would be kept.
    bool Confirm(std::string_view, std::string_view, std::string_view, std::string_view) override {
        return false;
    }
    DrawingSurface& Surface() override { return m_surface; }

    int asked = 0;

private:
    std::string m_answer;
    std::string m_fallback;
    CountingSurface m_surface;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool colors = data[0] & 1;
    const int count = 1 + (data[0] >> 1) % 10;
    const std::string answer(reinterpret_cast<const char*>(data + 1), size - 1);

    Services services(answer, {});
    DesignDocument document("unused-rugdata.txt", services);
    RugDesign& design = document.Editing();
    SetMessageTexts(design);
    FillPalette(design);
    SetStarterDesign(design);
    design.SegmentCount = static_cast<std::int16_t>(count);
    std::string fallback;
    for (int i = 1; i <= count; ++i) {
        design.SegmentSizes[i] = DesignValue::Number(i < count ? 1 : 101 - count);
        design.ColorNumbers[i] = DesignValue::Number(i);
        fallback += (colors      ? std::to_string(i)
                     : i < count ? "1"
                                 : std::to_string(101 - count)) +
                    " ";
    }

    services.SetFallback(fallback);
    EditorContext context{document, services.Surface(), services, services,
                          services, services,           services};
    if (colors)
        EditColors(context);
    else
        EditSegmentSizes(context);

    // Whatever was answered, entries 1 to count now hold an accepted list.
    double total = 0;
    for (int i = 1; i <= count; ++i) {
        const DesignValue& entry = colors ? design.ColorNumbers[i] : design.SegmentSizes[i];
        const auto number = entry.ToNumber();
        Require(number.has_value());
        if (colors)
            Require(*number >= 1 && *number <= 64);
        else
            Require(*number > 0);
        total += *number;
    }
    if (!colors)
        Require(total == 100);
    Require(design.SegmentCount == count);
    return 0;
}
