#pragma once

namespace ambient {

// Links every butterfly garden component and record into the program so scene files can name them.
void RegisterButterfliesTypes();

}  // namespace ambient
