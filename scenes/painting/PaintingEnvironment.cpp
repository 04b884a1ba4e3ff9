#include "scenes/painting/PaintingEnvironment.h"

namespace ambient {

PaintingEnvironment PaintingEnvironment::Read() {
    return {};
}

bool PaintingEnvironment::ReadFrom(const SceneObject&, PaintingEnvironment&) {
    return false;
}

}  // namespace ambient
