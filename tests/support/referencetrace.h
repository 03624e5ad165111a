#pragma once

#include "engine/trace/drawrug.h"

// The strip laid piece by piece with its state in members and a call per box, the way the
// drawing was first written: what the trace of whole picks is held to in tests, and measured
// against in benchmarks.
RugTrace ReferenceTrace(const RugDesign& design, const PreparedRug& rug, DrawingSurface& surface,
                        const DeviceTransform& transform, const DrawingStop* stop = nullptr);
