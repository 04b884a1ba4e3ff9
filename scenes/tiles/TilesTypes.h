#pragma once

namespace ambient {

// Links every tile wall component and record into the program so scene files can name them.
void RegisterTilesTypes();

}  // namespace ambient
