#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Material;

// Gives its object the pond's procedural art of one kind, made in code when the object wakes:
// "LilyPad", "LilyFlower", "Leaf", "Petal" (painted sprites), "Dragonfly" (the idle and flying
// sprites handed to its animator). Of kind "Ripples" it keeps the ripple material's clock instead:
// full-screen passes draw without the scene's time, so it writes _RippleTime every frame.
class KoiArt : public Component {
public:
    KoiArt() = default;
    void Awake() override;
    void Update() override;

    AMBIENT_REFLECT(KoiArt);

private:
    std::string _kind;
    Color _tint{1, 1, 1, 1};
    Handle<Material> _material;
};

}  // namespace ambient
