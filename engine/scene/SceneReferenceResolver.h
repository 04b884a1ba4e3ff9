#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/data/JsonValue.h"
#include "engine/data/MappingContext.h"
#include "engine/scene/Object.h"

namespace ambient {

// Turns a reference written in a scene file into the object it names. Scene files write references
// as null, "path/of/object", {"object": "path", "component": "Type"}, {"template": "name"} or
// {"asset": "name"}; which of them a resolver understands is its own business (the package loader
// resolves all of them). Resolve returns nullptr and sets `error` when the reference names nothing.
class SceneReferenceResolver : public IReferenceResolver {
public:
    virtual Object* Resolve(const JsonValue& reference, std::string& error) = 0;
};

// Original → copy, filled while a template is copied.
using CloneMap = std::vector<std::pair<const Object*, Object*>>;

}  // namespace ambient
