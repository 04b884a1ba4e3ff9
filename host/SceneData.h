#pragma once
#include <cstdint>
#include <string>

#include "engine/data/Reflect.h"

namespace ambient {

// The payload of the host's "LoadScene" message.
struct SceneData {
    int64_t sceneId = 0;
    std::string assetBundlePath;
};
AMBIENT_DECLARE_TYPE(SceneData);

}  // namespace ambient
