#pragma once
#include <memory>
#include <string_view>

namespace ambient {

class Shader;

// The pond's hand-written shaders, compiled once per graphics context: "Koi/Fish", "Koi/Water",
// "Koi/LightShafts", "Koi/Ripples". Null (logged once) when no context can compile them.
std::shared_ptr<Shader> KoiShader(std::string_view name);

}  // namespace ambient
