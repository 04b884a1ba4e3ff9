/*
 * Maps layer names to ids and ids to draw order in one table shared by the process, with a mutex
 * around each access. An id is an index into both vectors and never changes; only the order value
 * does.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <mutex>

namespace ambient {

namespace {
struct Layers {
    std::mutex mutex;
    std::vector<std::string> names{"Default"};  // index = id
    std::vector<int> order{0};
};
Layers& Get() {
    static Layers layers;
    return layers;
}
int Add(Layers& l, std::string_view name) {
    for (size_t i = 0; i < l.names.size(); ++i)
        if (l.names[i] == name) return static_cast<int>(i);
    l.names.emplace_back(name);
    l.order.push_back(*std::max_element(l.order.begin(), l.order.end()) + 1);
    return static_cast<int>(l.names.size() - 1);
}
}  // namespace

int SortingLayer::NameToID(std::string_view name) {
    Layers& l = Get();
    std::lock_guard lock(l.mutex);
    return Add(l, name);
}

const std::string& SortingLayer::IDToName(int id) {
    Layers& l = Get();
    std::lock_guard lock(l.mutex);
    return id >= 0 && id < static_cast<int>(l.names.size()) ? l.names[static_cast<size_t>(id)] : l.names[0];
}

int SortingLayer::Order(int id) {
    Layers& l = Get();
    std::lock_guard lock(l.mutex);
    return id >= 0 && id < static_cast<int>(l.order.size()) ? l.order[static_cast<size_t>(id)] : 0;
}

void SortingLayer::Define(const std::vector<std::string>& namesInOrder) {
    Layers& l = Get();
    std::lock_guard lock(l.mutex);
    // On a fresh table, defining "Back" and "Front" first moves "Default" from 0 to 2, then gives
    // Back 0 and Front 1. Without the shift, Default would tie with Back.
    for (int& o : l.order) o += static_cast<int>(namesInOrder.size());  // unlisted layers after listed ones
    for (size_t i = 0; i < namesInOrder.size(); ++i) {
        const int id = Add(l, namesInOrder[i]);
        l.order[static_cast<size_t>(id)] = static_cast<int>(i);
    }
}

}  // namespace ambient
