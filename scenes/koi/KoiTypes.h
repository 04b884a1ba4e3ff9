#pragma once

namespace ambient {

// Links every koi pond component and record into the program so scene files can name them.
void RegisterKoiTypes();

}  // namespace ambient
