#pragma once

#include "picktrace.h"

// TracePicks into each of the consumer's bands on a core of its own, where it has bands and the
// rug pieces enough to be worth a second core; otherwise into the consumer itself. Each band's
// trace steps past the picks below it and ends once the picks have risen past it; the last
// band's runs to the end of the strip and says how the drawing ended, and counts the picks on
// `stop`.
RugTrace TraceInBands(const std::vector<double>& sizes, const std::vector<Rgb>& colors,
                      const PreparedRug& rug, const DeviceTransform& transform,
                      PickConsumer& consumer, const DrawingStop* stop);
