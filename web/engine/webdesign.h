#pragma once

#include "editors/designrules.h"
#include "editors/valuefields.h"
#include "engine/looks/finder.h"
#include "engine/looks/variations.h"
#include "engine/loom/bookletwords.h"
#include "engine/loom/picklist.h"
#include "engine/loom/weavinginstructions.h"
#include "engine/trace/listingsurface.h"
#include "model/keptdesign.h"
#include "model/rugdesign.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A color as the page's script writes it: 0xRRGGBB.
std::uint32_t RgbWord(Rgb color);

// What the page's Find asks beside the look: the ranges the weaver gives (else those around the
// design), and only looks that hold while strips drift `holds` (0.01 for 1%; 0 for all).
struct FindAsked {
    std::optional<FindRange> shwoosh;
    std::optional<FindRange> ratio;
    double holds = 0;
};

// The design the page works on: read from a design file's bytes and written back as the same
// bytes the desktop writes, changed by the workbench's rules with its messages, and drawn, listed,
// varied and searched by the desktop's engine. What the page shows is worked out here, so that
// the browser's script only shows it.
class WebDesign {
public:
    // A starter design until a file is opened.
    WebDesign();

    // Reads a design file's bytes in place of the design, with the bytes of the files beside it
    // where the page has them (as the desktop reads them: a file that cannot be read is told in
    // SideFaults and taken as none); why not, when the design cannot be read (it is then left as
    // it was).
    std::optional<std::string> Open(const std::string& bytes, const std::string& name,
                                    const BesideBytes& beside = {});
    // Why a file beside the design could not be read, one line each.
    std::vector<std::string> SideFaults() const;
    const Fabrics& FabricsOf() const { return m_kept.fabrics; }
    const LoomSettings& Loom() const { return m_kept.loom; }
    // The take-up worked out from a woven sample, `picks` picks that used `used` inches of strip,
    // set in the loom as calibrate sets it: the loom file's text over `loomFile` (the bytes it
    // came as, or nothing), with what strips cut for the old take-up come out as; or why not.
    std::optional<std::string> TakeUpFromSample(long picks, double used,
                                                const std::optional<std::string>& loomFile,
                                                std::string& newLoomFile, std::string& said);
    // The design file's bytes, as the desktop writes them.
    std::string FileBytes() const;

    // One of the six values as a box shows it ("20", "0.95"), and the value typed into such a box
    // taken, or refused with the workbench's message.
    std::string Value(ValueField field) const;
    std::optional<std::string> SetValue(ValueField field, const std::string& typed);
    // The value nudged `steps` arrow presses up (or down), as the workbench's box nudges it.
    std::optional<std::string> StepValue(ValueField field, int steps);

    // The segments: each one's size in percent and color number, and a new list of them taken,
    // or refused with the workbench's message.
    int SegmentCount() const;
    double SegmentSize(int segment) const;
    int SegmentColor(int segment) const;
    std::optional<std::string> SetSegments(const std::vector<double>& sizes,
                                           const std::vector<int>& colors);
    // The table's edits of one row (counted from 0), as the workbench makes them: a size set
    // with its neighbour taking the difference, a color set, a row split, removed or moved.
    std::optional<std::string> NudgeSize(int row, double size);
    std::optional<std::string> SetColor(int row, int color);
    std::optional<std::string> Rearrange(int row, SegmentMove move);
    // The color of palette entry 1 to 64, 0xRRGGBB.
    static std::uint32_t PaletteColor(int entry);

    // The summary lines under the rug, or the one line that says why it cannot be drawn.
    std::string Summary() const;
    // Every box of the design view, in twips, as the command line lists them.
    std::string Boxes() const;
    // How to piece the banner and the fabric to buy, on the design's loom with its fabrics, as the
    // command line's plan gives it; in centimeters or as CSV when asked.
    std::string Plan(bool centimeters, bool csv) const;
    // The plan's page as the command line's PDF draws it, its boxes and lines of text in twips;
    // nothing, with the reason, when the design cannot be planned.
    std::optional<std::string> PlanPage(bool centimeters, ListingSurface& page) const;
    // The picks `first` to `last` as the pick list writes them.
    std::string Picks(long first, long last, bool centimeters, bool csv) const;

    // The rug fitted in a picture `width` by `height` pixels, magnified `zoom` times about the
    // point (`centreX`, `centreY`) given as shares of the rug's width and length: RGBA bytes, row
    // after row, white around the rug. Empty when the rug cannot be drawn.
    const std::vector<std::uint8_t>& Picture(int width, int height, double zoom, double centreX,
                                             double centreY);
    // How many pixels across and down the rug fills in such a picture unmagnified; 0 by 0 when
    // it has no size.
    std::pair<double, double> FittedSize(int width, int height) const;

    // The fifteen variations of the shwoosh and the ratio around the design, in rows of five;
    // one of them drawn as Picture draws the design; one of them taken as the design.
    std::vector<Variation> VariationsAround() const;
    const std::vector<std::uint8_t>& VariationPicture(int index, int width, int height);
    void TakeVariation(int index);

    // Designs like this one that show `look` (stacked, zigzag, bands, hit-and-miss), best first,
    // as the finder's report; why not, when nothing can be asked. One of them taken as the design,
    // while the design is still the one searched around: false once it has changed since.
    std::optional<std::string> Find(const std::string& look, int top, std::string& report,
                                    const FindAsked& asked);
    // The ranges the finder searches around the design for `look`, as its boxes start.
    std::optional<FindQuestion> QuestionFor(const std::string& look) const;
    bool TakeFound(int index);
    // The design file's bytes of found design `index` (from 0), as taking it would make the design;
    // empty when there is no such result.
    std::string FoundFileBytes(int index) const;
    // The designs the last search found, best first.
    const std::vector<FoundDesign>& Found() const { return m_found; }

    // The rug's picks, and one of them as the weaver lays it (counted from 1).
    long PickCount() const;
    std::optional<PickLine> PickAt(long number) const;
    // What At the loom says of the checkpoints at pick `number`, as the desktop and the booklet
    // say it: a checkpoint every dozen picks, with the leeway the look allows, on the design's
    // loom and fabrics.
    std::string CheckpointAhead(long number, bool centimeters);
    // The booklet to follow at the loom, in the words of the desktop's, for the page to print:
    // its opening and a part for each dozen picks; why not, when there is none to make.
    std::optional<std::string> Booklet(bool centimeters, std::vector<std::string>& opening,
                                       std::vector<BookletPart>& parts);

private:
    const std::vector<std::uint8_t>& Draw(const RugDesign& design, int width, int height,
                                          double zoom, double centreX, double centreY);

    RugDesign m_design;
    KeptDesign m_kept; // the fabrics and the loom read beside it; its design is m_design
    // The picks laid for the loom, with their checkpoints, and what they were laid for (the
    // design file and the loom).
    const WeavingInstructions* Laid(std::string& fault);
    std::string LaidFor() const;
    std::optional<WeavingInstructions> m_instructions;
    std::string m_instructionsFor;
    std::string m_laidFault;
    std::string m_name = "rugdata.txt"; // the design file's name, the booklet's title
    std::vector<FoundDesign> m_found;
    std::string m_searched; // the file's bytes of the design the results were found around
    std::vector<std::uint32_t> m_pixels;
    std::vector<std::uint8_t> m_bytes;
};
