#pragma once

namespace ambient {

// Links the painterly scenes' and the environment owner's types into the program.
void RegisterPaintingTypes();

}  // namespace ambient
