#pragma once
// Private to engine/data sources that include the parser's header.
#include <simdjson.h>

#include "engine/data/JsonValue.h"

namespace ambient {

struct JsonValueAccess {
    static JsonValue Wrap(const simdjson::dom::element& e);
    static simdjson::dom::element Unwrap(const JsonValue& v);
};

}  // namespace ambient
