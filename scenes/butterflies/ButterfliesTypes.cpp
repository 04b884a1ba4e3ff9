#include "scenes/butterflies/ButterfliesTypes.h"

namespace ambient {

// Every type of the module registers by its own registration line; nothing else to add.
void RegisterButterfliesTypes() {}

}  // namespace ambient
