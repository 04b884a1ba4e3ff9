#include "KoiFixtures.h"

namespace ambient::koitest {

Object* NameResolver::Resolve(const JsonValue& reference, std::string& error) {
    std::string_view name, type;
    if (reference.IsString()) {
        name = reference.GetString();
    } else {
        JsonValue v;
        if (reference.Find("object", v)) name = v.GetString();
        if (reference.Find("component", v)) type = v.GetString();
    }
    SceneObject* o = _rt.FindIncludingInactive(name);
    if (!o) {
        error = "no object " + std::string(name);
        return nullptr;
    }
    if (type.empty()) return o;
    for (auto& c : o->Components())
        if (const ComponentType* t = ComponentRegistry::Instance().Find(*c); t && t->name == type)
            return c.get();
    error = "no component " + std::string(type);
    return nullptr;
}

LogCapture::LogCapture() {
    id = Log::AddSink([this](LogLevel, std::string_view m, std::uint64_t) { lines.emplace_back(m); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(id);
}
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

KoiRig::KoiRig() {
    RegisterKoiTypes();
}

}  // namespace ambient::koitest
