#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace ambient {

// The state that modules above the scene layer keep per runtime (render lists, the physics world,
// the singletons' slots, ...). Each type has at most one value per runtime, made on first use with
// its default constructor and destroyed with the runtime, the last made first. A module reaches its
// own state through `Runtime::Current()->Context().Get<T>()`, so two runtimes never share it.
class RuntimeContext {
public:
    RuntimeContext() = default;
    RuntimeContext(const RuntimeContext&) = delete;
    RuntimeContext& operator=(const RuntimeContext&) = delete;
    ~RuntimeContext() { Clear(); }

    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        _entries.push_back(
            Entry{std::type_index(typeid(T)), raw, [](void* p) { delete static_cast<T*>(p); }});
        owned.release();
        return *raw;
    }

    // Null until the first Get of this type.
    template <class T>
    T* Find() const {
        const std::type_index key(typeid(T));
        for (const Entry& e : _entries)
            if (e.type == key) return static_cast<T*>(e.value);
        return nullptr;
    }

    // Destroys every value, the last made first (a value may still read the ones made before it).
    void Clear() {
        while (!_entries.empty()) {
            Entry e = _entries.back();
            _entries.pop_back();
            e.destroy(e.value);
        }
    }

private:
    struct Entry {
        std::type_index type;
        void* value;
        void (*destroy)(void*);
    };
    // A handful of entries per runtime: a linear search beats hashing here.
    std::vector<Entry> _entries;
};

}  // namespace ambient
