#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ambient {

class SceneObject;

// A loaded scene: a path (as listed by its package), a name and its root objects.
class Scene {
public:
    Scene(int handle, std::string path, std::string name)
        : _handle(handle), _path(std::move(path)), _name(std::move(name)) {}

    int Handle() const { return _handle; }
    const std::string& Path() const { return _path; }
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    // In the order they became roots.
    const std::vector<SceneObject*>& RootObjects() const;

private:
    friend class Runtime;
    void AddRoot(SceneObject& o);
    void RemoveRoot(SceneObject& o);
    int _handle;
    std::string _path;
    std::string _name;
    bool _loaded = true;
    // A root that leaves leaves a hole, closed on the next read, so that destroying many roots
    // costs one pass instead of one search each.
    mutable std::vector<SceneObject*> _roots;
    mutable std::size_t _holes = 0;
};

}  // namespace ambient
