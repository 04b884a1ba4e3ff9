/*
 * Keeps a scene's root list with removal that needs no search: each root stores its own index, and
 * a vacated place stays null until the list is read.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace ambient {

const std::vector<SceneObject*>& Scene::RootObjects() const {
    if (_holes > 0) {
        std::erase(_roots, nullptr);
        // Closing holes shifts later roots down; with old indices RemoveRoot would not recognise
        // them and would return early.
        for (std::size_t i = 0; i < _roots.size(); ++i) _roots[i]->_rootIndex = i;
        _holes = 0;
    }
    return _roots;
}

void Scene::AddRoot(SceneObject& o) {
    o._rootIndex = _roots.size();
    _roots.push_back(&o);
}

void Scene::RemoveRoot(SceneObject& o) {
    if (o._rootIndex >= _roots.size() || _roots[o._rootIndex] != &o) return;
    _roots[o._rootIndex] = nullptr;
    o._rootIndex = SceneObject::NOT_A_ROOT;
    ++_holes;
}

}  // namespace ambient
