#pragma once

namespace ambient {

// The radar's registration beyond its types' own registration lines, which keep them linked (none
// today). Safe to call more than once.
void RegisterRadarTypes();

}  // namespace ambient
