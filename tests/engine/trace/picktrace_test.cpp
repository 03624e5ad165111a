// The trace that lays whole picks is the weaving arithmetic exactly: on a table of designs, every
// box it hands over, and how it ends, are those of laying the strip piece by piece with a call per
// box, the way the drawing was first written (kept here as the reference).
#include "engine/trace/drawrug.h"
#include "engine/trace/listingsurface.h"
#include "engine/trace/picktrace.h"
#include "model/designvalue.h"
#include "support/designs.h"
#include "support/referencetrace.h"

#include <gtest/gtest.h>

namespace {

// A listing that shows only the picks whose lower edge lies within a band, as a window shows only
// some picks of a dense rug, and asks for a stop once it has been asked about `stopAfter` picks.
class BandListing final : public DrawingSurface {
public:
    BandListing(float from, float to, DrawingStop* stop, int stopAfter)
        : m_from(from), m_to(to), m_stop(stop), m_stopAfter(stopAfter) {}

    void Clear() override {}
    float CurrentX() const override { return 0; }
    float CurrentY() const override { return 0; }
    void SetCurrentX(float) override {}
    void SetCurrentY(float) override {}
    void PrintText(std::string_view) override {}
    void EndLine() override {}
    float LineHeight() const override { return 1; }
    void SetFontSize(float) override {}
    void SetItalic(bool) override {}
    void SetForeColor(Rgb) override {}
    void BoxOutline(float, float, float, float) override {}
    void FilledBox(float x1, float y1, float x2, float y2, Rgb color) override {
        boxes.push_back({true, x1, y1, x2, y2, color});
    }
    bool ShowsBoxesBetween(float y1, float) const override {
        if (m_stop && ++m_asked == m_stopAfter)
            m_stop->Request();
        return y1 >= m_from && y1 <= m_to;
    }

    std::vector<ListingSurface::Box> boxes;

private:
    float m_from;
    float m_to;
    DrawingStop* m_stop;
    int m_stopAfter;
    mutable int m_asked = 0;
};

// How a trace ends: the rug full, repeats shrunk to nothing, or a stop.
enum class Ending { Full, Vanishing, Stopped };

struct TraceCase {
    const char* name;
    RugDesign design;
    Ending ending = Ending::Full;
    bool halved = false;
    float showFrom = -1e30f;
    float showTo = 1e30f;
    int stopAfter = 0; // picks asked about before a stop is requested; 0 for none
};

RugDesign Varied(std::function<void(RugDesign&)> change) {
    RugDesign design = ExampleRug();
    change(design);
    return design;
}

std::vector<TraceCase> Cases() {
    return {
        {"example", ExampleRug()},
        // Repeats that grow past the rug's width, so that the segments are halved.
        {"shwoosh", ExampleRug(5), Ending::Full, true},
        // Pieces that end exactly on an edge: a repeat of 20 in, the rug's width.
        {"exact edges", Varied([](RugDesign& d) {
             SetSegments(d, {25, 25, 50}, {9, 25, 64});
         })},
        // Segments longer than the rug is wide are halved for the drawing.
        {"halving", Varied([](RugDesign& d) { d.RepeatRatio = DesignValue::Number(7); }),
         Ending::Full, true},
        // Repeats that shrink to nothing before the rug is full.
        {"vanishing repeats", ExampleRug(-5), Ending::Vanishing},
        {"dense, growing", Varied([](RugDesign& d) {
             d.PicksPerInch = DesignValue::Number(40);
             d.RepeatRatio = DesignValue::Number(0.13);
             d.Shwoosh = DesignValue::Number(0.7);
             SetSegments(d, {10, 20, 30, 40}, {9, 25, 64, 3});
         })},
        // Only a band of picks shows, as in a window too small for every pick.
        {"a band shown", ExampleRug(3), Ending::Full, true, 2000, 3000},
        // Repeats that do not grow, run through whole in the picks not shown.
        {"a band shown, no shwoosh", Varied([](RugDesign& d) {
             d.PicksPerInch = DesignValue::Number(30);
             d.RepeatRatio = DesignValue::Number(0.07);
             SetSegments(d, {10, 20, 30, 40}, {9, 25, 64, 3});
         }),
         Ending::Full, false, 2500, 3500},
        {"stopped in the middle", ExampleRug(2), Ending::Stopped, true, -1e30f, 1e30f, 60},
    };
}

TEST(PickTrace, LaysEveryBoxAsTheReferenceDoesAndEndsAsItDoes) {
    for (TraceCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const PreparedRug rug = PrepareRug(c.design);
        ASSERT_FALSE(rug.fault) << rug.fault->text;
        DrawingStop referenceStop;
        BandListing reference(c.showFrom, c.showTo, c.stopAfter ? &referenceStop : nullptr,
                              c.stopAfter);
        const RugTrace expected =
            ReferenceTrace(c.design, rug, reference, kDesignViewPlacement, &referenceStop);

        DrawingStop stop;
        BandListing tight(c.showFrom, c.showTo, c.stopAfter ? &stop : nullptr, c.stopAfter);
        RugDesign design = c.design;
        const RugTrace traced = TraceRug(design, rug, tight, kDesignViewPlacement, &stop);

        EXPECT_EQ(rug.halvings > 0, c.halved);
        EXPECT_EQ(expected.stopped, c.ending == Ending::Stopped);
        EXPECT_EQ(expected.fault && !expected.stopped, c.ending == Ending::Vanishing);
        EXPECT_EQ(traced.lastRepeat, expected.lastRepeat);
        EXPECT_EQ(traced.stopped, expected.stopped);
        EXPECT_EQ(traced.fault.has_value(), expected.fault.has_value());
        if (traced.fault && expected.fault) {
            EXPECT_EQ(traced.fault->text, expected.fault->text);
        }
        EXPECT_EQ(stop.PicksLaid(), referenceStop.PicksLaid());
        ASSERT_EQ(tight.boxes.size(), reference.boxes.size());
        EXPECT_TRUE(tight.boxes == reference.boxes);
        // The design is as it was, halving or not.
        EXPECT_EQ(design.SegmentCount, c.design.SegmentCount);
    }
}

} // namespace
