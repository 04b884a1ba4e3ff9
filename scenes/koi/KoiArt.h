#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Gives its object the pond's procedural art of one kind, made in code when the object wakes:
// "LilyPad", "LilyFlower", "Leaf", "Petal" (painted sprites), "Dragonfly" (the idle and flying
// sprites handed to its animator).
class KoiArt : public Component {
public:
    KoiArt() = default;
    void Awake() override;

    AMBIENT_REFLECT(KoiArt);

private:
    std::string _kind;
    Color _tint{1, 1, 1, 1};
};

}  // namespace ambient
