/*
 * Draws the rug on a listing surface and returns what that collected: the printed lines, or boxes
 * streamed as text.
 */
#include "drawnreports.h"

#include "engine/trace/listingsurface.h"
#include "engine/trace/preparedrug.h"

std::optional<std::vector<std::string>> SummaryLines(const RugDesign& design,
                                                     std::string& problem) {
    // The trace halves segments inside the design it is given, so it gets a copy.
    RugDesign drawn = design;
    ListingSurface listing(ListingSurface::BoxKeeping::Drop);
    if (auto fault = DrawRug(drawn, listing, kDesignViewPlacement, true)) {
        problem = *fault;
        return std::nullopt;
    }
    // The summary lines are the lines the drawing printed; the rug itself prints none.
    return listing.Lines();
}

BoxesListed ListBoxes(const RugDesign& design, const DeviceTransform& place, std::ostream& out) {
    RugDesign drawn = design;
    ListingSurface listing(&out);
    DrawingStop stop;
    listing.StopOnWriteFailure(stop);
    BoxesListed listed;
    listed.fault = DrawPreparedRug(drawn, PrepareRug(drawn), listing, place, false, &stop);
    // Box lines wait in the surface's buffer; flushing first lets the check below see a failed
    // last write.
    listing.FlushBoxes();
    listed.writeFailed = listing.WriteFailed() || !out;
    return listed;
}
