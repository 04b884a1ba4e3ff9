#pragma once

namespace ambient {

// Registers the boid components and tuning records under their names, so scene files find them.
// Safe to call more than once.
void RegisterBoidsTypes();

}  // namespace ambient
