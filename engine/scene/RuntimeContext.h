#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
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
        const std::size_t id = IdOf<T>();
        if (_slots.size() <= id) _slots.resize(id + 1, nullptr);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        _made.push_back(Entry{id, [](void* p) { delete static_cast<T*>(p); }});
        _slots[id] = owned.release();
        return *raw;
    }

    // Null until the first Get of this type.
    template <class T>
    T* Find() const {
        const std::size_t id = IdOf<T>();
        return id < _slots.size() ? static_cast<T*>(_slots[id]) : nullptr;
    }

    // Destroys every value, the last made first (a value may still read the ones made before it).
    void Clear() {
        while (!_made.empty()) {
            const Entry e = _made.back();
            _made.pop_back();
            void* value = _slots[e.id];
            _slots[e.id] = nullptr;
            e.destroy(value);
        }
    }

private:
    struct Entry {
        std::size_t id;
        void (*destroy)(void*);
    };
    // Slot reads are on hot paths (a radar map asks for the radar owner on every read): each type gets
    // a small process-wide index once, so a read is one array access instead of a search.
    static std::size_t NextId() {
        static std::atomic<std::size_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    template <class T>
    static std::size_t IdOf() {
        static const std::size_t id = NextId();
        return id;
    }

    std::vector<void*> _slots;  // by type index; null where this runtime has none
    std::vector<Entry> _made;   // creation order
};

namespace detail {
// The current runtime's context (Runtime::Current()); null without a current runtime. For headers
// that must not pull in the runtime.
RuntimeContext* CurrentRuntimeContext();
}  // namespace detail

}  // namespace ambient
