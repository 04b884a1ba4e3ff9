#pragma once
#include <memory>
#include <string_view>

namespace ambient {

class Sprite;

// The pond's floating things and dragonflies, painted in code: "LilyPad", "LilyFlower", "Leaf",
// "Petal", "DragonflyIdle", "DragonflyFly". One sprite per kind and graphics context.
std::shared_ptr<Sprite> KoiSprite(std::string_view kind);

}  // namespace ambient
