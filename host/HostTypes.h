#pragma once

namespace ambient {

// Registers the host bridge and scene loader components under their names, so scene files and host
// messages find them. Safe to call more than once.
void RegisterHostTypes();

}  // namespace ambient
