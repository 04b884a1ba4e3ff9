#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ambient {

// Named sorting layers for 2-D renderers, drawn in the order they are defined. "Default" always
// exists; a name first seen elsewhere is added after the known ones.
class SortingLayer {
public:
    static int NameToID(std::string_view name);
    static const std::string& IDToName(int id);
    // Draw order (lower first) of a layer id.
    static int Order(int id);
    // Fixes the order: the listed names first, in this order.
    static void Define(const std::vector<std::string>& namesInOrder);
};

}  // namespace ambient
