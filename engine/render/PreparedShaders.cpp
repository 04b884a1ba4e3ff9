#include "engine/render/PreparedShaders.h"

#include "engine/core/StartupTimeline.h"
#include "engine/package/PackageContent.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Shader.h"

namespace ambient {

std::shared_ptr<PreparedShaders> PreparedShaders::Prepare(const PackageContent& content) {
    if (content.shaders.empty()) return nullptr;
    std::unique_ptr<GraphicsContext> context = GraphicsContext::ShareForLoading();
    if (!context) return nullptr;
    std::shared_ptr<PreparedShaders> prepared(new PreparedShaders());
    for (const ShaderSource& s : content.shaders) {
        try {
            prepared->_shaders.emplace(s.name, Shader::FromStages(s.name, s.vertex, s.fragment));
        } catch (const std::exception&) {
            // Compiled again on the main thread, which reports the failure with the package's names.
        }
    }
    // Made once per context generation: this one's, so the frame thread finds them ready.
    Shader::Find("Hidden/Blit");
    // Complete before the frame thread's context uses them.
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
