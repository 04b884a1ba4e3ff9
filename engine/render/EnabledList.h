#pragma once
#include <algorithm>
#include <vector>

#include "engine/scene/CurrentState.h"

namespace ambient {

// The enabled members of one kind (cameras, renderers, passes), in the order they were enabled.
// Members add themselves when enabled and remove themselves when disabled or destroyed. Each runtime
// has its own lists, so a runtime draws only its own cameras, renderers and passes.
template <class T>
class EnabledList {
public:
    // The current runtime's list, for reading.
    static EnabledList& Current() { return CurrentState<EnabledList>(); }
    // The list of the runtime `member` belongs to, for joining and leaving.
    static EnabledList& Of(const Component& member) {
        return member.GetRuntime().Context().Get<EnabledList>();
    }

    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    void Remove(T* item) { _items.erase(std::remove(_items.begin(), _items.end(), item), _items.end()); }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace ambient
