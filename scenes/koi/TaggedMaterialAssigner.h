#pragma once
#include <memory>
#include <string>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Material;
class Renderer;

// Marks a renderer that takes the theme's material for its tag.
class TaggedMaterialAssigner : public Component {
public:
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    void SetRenderer(Renderer* renderer);
    void AssignMaterial(std::shared_ptr<Material> material);

    AMBIENT_REFLECT(TaggedMaterialAssigner);

private:
    Handle<Renderer> _renderer;
    std::string _tag;
};

}  // namespace ambient
