#pragma once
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
    const std::vector<SceneObject*>& RootObjects() const { return _roots; }

private:
    friend class Runtime;
    int _handle;
    std::string _path;
    std::string _name;
    bool _loaded = true;
    std::vector<SceneObject*> _roots;
};

}  // namespace ambient
