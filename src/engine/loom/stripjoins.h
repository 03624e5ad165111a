#pragma once

#include "model/rugdesign.h"

#include <vector>

// Where the strip is sewn, by the place in the repeat of the piece that follows: each strip
// (a repeat) is sewn onto the one before it, and within a strip each band of the banner onto the
// band before it. Segments of one color are one band, sewn nowhere between them, and so are
// the halves the trace lays a segment in.
class StripJoins {
public:
    enum class Join { None, Seam, StripEnd };

    // For the design as the trace lays it, its segments halved `halvings` times.
    StripJoins(const RugDesign& design, int halvings);

    // The join where a new piece at `place` (from 1, as the trace hands it over) begins.
    Join Before(int place) const;

    // The pieces the trace lays a strip in.
    long PiecesPerStrip() const;

private:
    std::vector<bool> m_bandStarts; // by segment, from 1
    int m_piecesPerSegment;
};
