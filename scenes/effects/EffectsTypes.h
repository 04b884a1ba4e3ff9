#pragma once

namespace ambient {

// Links every particle and effect scene component into the program so scene files can name them.
void RegisterEffectsTypes();

}  // namespace ambient
