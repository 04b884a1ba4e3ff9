#include "engine/render/PreparedShaders.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/StartupTimeline.h"
#include "engine/package/PackageContent.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Shader.h"

namespace ambient {

namespace {
// This thread's and three more.
constexpr size_t LINK_CONTEXTS = 4;
}  // namespace

std::shared_ptr<PreparedShaders> PreparedShaders::Prepare(const PackageContent& content) {
    if (content.shaders.empty()) return nullptr;
    std::unique_ptr<GraphicsContext> context = GraphicsContext::ShareForLoading();
    if (!context) return nullptr;
    std::shared_ptr<PreparedShaders> prepared(new PreparedShaders());
    // The driver compiles and links one program at a time per context: a few more contexts of the
    // share group take shares of the list (with a cold shader cache that is most of the load).
    const size_t count = content.shaders.size();
    std::vector<std::shared_ptr<Shader>> linked(count);
    std::atomic<size_t> next{0};
    auto link = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            const ShaderSource& s = content.shaders[i];
            try {
                linked[i] = Shader::FromStages(s.name, s.vertex, s.fragment);
            } catch (const std::exception&) {
                // Compiled again on the main thread, which reports the failure with the package's names.
            }
        }
        // Complete before the frame thread's context uses them.
        glFinish();
    };
    std::vector<std::thread> helpers;
    for (size_t h = 1; h < std::min(count, LINK_CONTEXTS); ++h)
        helpers.emplace_back([&] {
            if (std::unique_ptr<GraphicsContext> shared = GraphicsContext::ShareForLoading()) link();
        });
    link();
    for (std::thread& t : helpers) t.join();
    for (size_t i = 0; i < count; ++i)
        if (linked[i]) prepared->_shaders.emplace(content.shaders[i].name, std::move(linked[i]));
    // Made once per context generation: this one's, so the frame thread finds them ready.
    Shader::Find("Hidden/Blit");
    glFinish();
    StartupTimeline::Mark("shaders linked on the loader");
    return prepared;
}

std::shared_ptr<Shader> PreparedShaders::Find(std::string_view name) const {
    auto it = _shaders.find(name);
    if (it == _shaders.end() || it->second->Generation() != GraphicsContext::CurrentGeneration())
        return nullptr;
    return it->second;
}

}  // namespace ambient
