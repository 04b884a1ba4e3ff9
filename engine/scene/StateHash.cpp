/*
 * Folds the clock, the random state and then the objects, in the order ForEachObject visits them,
 * into one 64-bit number. Each byte is mixed into the result so far, so the order of the writes is
 * part of the hash: reordering them, or adding a field, changes the value for the same state.
 */
#include "engine/scene/StateHash.h"

#include <cstring>
#include <string>

#include "engine/core/Random.h"
#include "engine/data/JsonWriter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

namespace ambient {

namespace {
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the bytes in memory, so 0.0f and -0.0f differ here though they compare equal.
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) { Bytes(s.data(), s.size()); }
};
}  // namespace

std::uint64_t StateHash(const Runtime& runtime) {
    Fnv f;
    const Clock& clock = runtime.GetClock();
    f.Value(clock.FrameCount());
    f.Value(clock.Now());
    const Random::State random = runtime.RandomState();
    f.Value(random);
    std::string json;
    runtime.ForEachObject([&](SceneObject& o) {
        f.Text(o.Path());
        f.Value(o.ActiveSelf());
        f.Value(o.Layer());
        const Transform& t = o.GetTransform();
        f.Value(t.LocalPosition());
        f.Value(t.LocalRotation());
        f.Value(t.LocalScale());
        for (auto& c : o.Components()) {
            if (c->IsDestroyed()) continue;
            f.Value(c->Enabled());
            const ComponentType* type = ComponentRegistry::Instance().Find(*c);
            // A component without registered fields still counts through its enabled flag, hashed
            // above.
            if (!type || !type->info) continue;
            // The buffer is shared by all components; clearing it keeps one component's text out
            // of the next one's hash.
            json.clear();
            JsonWriter w(json);
            detail::WriteRecord(type->self(*c), *type->info, w);
            f.Text(json);
        }
    });
    return f.h;
}

}  // namespace ambient
