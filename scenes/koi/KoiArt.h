#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Material;

// Gives its object the pond's procedural art of one kind, made in code when the object wakes:
// "Water" and "LightShafts" (a mesh quad with the pond's shaders), "Ripples" (the full-screen
// ripple material), "LilyPad", "LilyFlower", "Leaf", "Petal" (painted sprites), "Dragonfly" (the
// idle and flying sprites handed to its animator).
class KoiArt : public Component {
public:
    KoiArt() = default;
    KoiArt(const KoiArt& other);

    void Awake() override;
    void Update() override;

    AMBIENT_REFLECT(KoiArt);

private:
    std::string _kind;
    Color _tint{1, 1, 1, 1};
    std::shared_ptr<Material> _passMaterial;
};

}  // namespace ambient
