#pragma once
#include <algorithm>
#include <vector>

namespace ambient {

// The enabled members of one kind (cameras, renderers, passes), in the order they were enabled.
// Members add themselves when enabled and remove themselves when disabled or destroyed.
template <class T>
class EnabledList {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    void Remove(T* item) { _items.erase(std::remove(_items.begin(), _items.end(), item), _items.end()); }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace ambient
