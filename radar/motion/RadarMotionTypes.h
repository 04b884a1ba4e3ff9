#pragma once

namespace ambient {

// Registers the motion monitor, the velocity aggregator and the tracking followers under their names.
// Safe to call more than once.
void RegisterRadarMotionTypes();

}  // namespace ambient
