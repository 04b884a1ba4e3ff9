#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ambient {

class Shader;
struct PackageContent;

// A package's shaders compiled and linked on its loading thread and three helpers, each in a
// context that shares with the frame thread's, so the load's main-thread part only picks them up;
// the renderer's built-ins are made there too. (A software rasteriser still compiles each program again for
// the state of its first draw, in the context that draws: that part stays on the frame thread.)
class PreparedShaders {
public:
    // Null when no context can be shared (none yet and none being made, or a window's is current).
    static std::shared_ptr<PreparedShaders> Prepare(const PackageContent& content);

    // The shader of that name, linked for the context current on this thread; null when it was not
    // made here (it failed to compile, or the context it was made for is gone) and must be compiled
    // now.
    std::shared_ptr<Shader> Find(std::string_view name) const;
    size_t Count() const { return _shaders.size(); }

private:
    PreparedShaders() = default;

    std::map<std::string, std::shared_ptr<Shader>, std::less<>> _shaders;
};

}  // namespace ambient
