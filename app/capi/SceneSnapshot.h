#pragma once
#include <string>

namespace ambient {

class Runtime;

// The state of every live scene object as JSON, for checking a running scene from outside:
//   {"time": 12.5, "activeScene": "Koi",
//    "objects": [{"name": "Fish", "path": "Pond/Fish", "scene": "Koi", "active": true,
//                 "position": [x, y, z], "rotation": [x, y, z, w], "scale": [x, y, z],
//                 "components": [{"type": "FishMovement", "enabled": true, "fields": {...}}]}]}
// Objects come in creation order, positions, rotations and scales in world space, and fields by
// the names and JSON forms the type registry gives them (as scene files spell them). The frame
// count is left out: how many frames a load took on its worker thread is no part of a scene's state.
std::string SceneSnapshot(const Runtime& runtime);

}  // namespace ambient
