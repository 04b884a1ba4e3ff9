#pragma once

namespace ambient {

// What the particle and effect scenes register beyond their types' own registration lines: the maps
// they read and the radar field effect.
void RegisterEffectsTypes();

}  // namespace ambient
