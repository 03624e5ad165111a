/*
 * Turns a piece's place in the repeat into the join it begins at, using a table of band starts
 * read from the design once.
 */
#include "stripjoins.h"

#include "engine/plan/cuttingplan.h"

StripJoins::StripJoins(const RugDesign& design, int halvings)
    : m_bandStarts(static_cast<std::size_t>(design.SegmentCount) + 1),
      m_piecesPerSegment(1 << halvings) {
    for (int k = 1; k <= design.SegmentCount; ++k)
        m_bandStarts[static_cast<std::size_t>(k)] = BeginsBand(design, k);
}

StripJoins::Join StripJoins::Before(int place) const {
    const int inStrip = place - 1;
    if (inStrip < 0 || inStrip % m_piecesPerSegment != 0)
        return Join::None;
    if (inStrip == 0)
        return Join::StripEnd;
    // After two halvings a segment has 4 pieces: place 9 is 8 pieces in, so segment 3 begins
    // there; place 8 falls inside segment 2.
    const auto segment = static_cast<std::size_t>(inStrip / m_piecesPerSegment) + 1;
    return segment < m_bandStarts.size() && m_bandStarts[segment] ? Join::Seam : Join::None;
}

long StripJoins::PiecesPerStrip() const {
    return static_cast<long>(m_bandStarts.size() - 1) * m_piecesPerSegment;
}
