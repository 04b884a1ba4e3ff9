#pragma once

namespace ambient {

// Registers the radar components under their names, so scene files and host messages find them.
// Safe to call more than once.
void RegisterRadarTypes();

}  // namespace ambient
