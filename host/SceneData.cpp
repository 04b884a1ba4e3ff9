/*
 * Registers the two field names through which SceneData is filled from JSON.
 */
#include "host/SceneData.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(SceneData, [](auto& t) {
    t.Field("sceneId", &SceneData::sceneId).Field("assetBundlePath", &SceneData::assetBundlePath);
});

}  // namespace ambient
