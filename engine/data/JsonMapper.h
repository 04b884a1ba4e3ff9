#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/JsonError.h"
#include "engine/data/JsonValue.h"
#include "engine/data/MappingContext.h"
#include "engine/data/TypeInfo.h"

namespace ambient {

// Fills existing registered records from JSON text by field name: keys that name no field are
// ignored, missing keys keep their values, nested records are filled the same way and lists are
// replaced. The whole text is parsed and checked against the record type before anything is
// written, so a failure (JsonParseError, JsonTypeError) leaves the record as it was.
//
// A mapper owns its parser and a padded input buffer and reuses both: once they have grown to the
// size of the texts it sees, mapping allocates nothing beyond what the record's own fields need.
// One mapper per thread; ForThread() gives the calling thread's.
class JsonMapper {
public:
    JsonMapper();
    ~JsonMapper();
    JsonMapper(const JsonMapper&) = delete;
    JsonMapper& operator=(const JsonMapper&) = delete;

    static JsonMapper& ForThread();

    void FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type,
                           const MappingOptions& options = {});
    void FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type,
                           IReferenceResolver* resolver) {
        FromJsonOverwrite(text, object, type, MappingOptions{resolver});
    }

    template <Reflected T>
    void FromJsonOverwrite(std::string_view text, T& record, const MappingOptions& options = {}) {
        FromJsonOverwrite(text, &record, TypeOf<T>(), options);
    }
    template <Reflected T>
    void FromJsonOverwrite(std::string_view text, T& record, IReferenceResolver* resolver) {
        FromJsonOverwrite(text, &record, TypeOf<T>(), MappingOptions{resolver});
    }

    // Parses any JSON text; the value stays valid until this mapper parses again.
    JsonValue Parse(std::string_view text);

    // True while a fill runs on this mapper; its parsed document must not be replaced then.
    bool Busy() const;
    // Gives back what the parser and the input buffer grew to (after a burst of large texts); the
    // next text grows them again as far as it needs. A value from Parse is invalid afterwards.
    // Ignored while busy.
    void ReleaseMemory();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// The calling thread's mapper (a fresh one if that is busy, e.g. a fill that maps from inside a
// resolver).
void FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type,
                       const MappingOptions& options = {});

inline void FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type,
                              IReferenceResolver* resolver) {
    FromJsonOverwrite(text, object, type, MappingOptions{resolver});
}

template <Reflected T>
void FromJsonOverwrite(std::string_view text, T& record, const MappingOptions& options = {}) {
    FromJsonOverwrite(text, &record, TypeOf<T>(), options);
}

template <Reflected T>
void FromJsonOverwrite(std::string_view text, T& record, IReferenceResolver* resolver) {
    FromJsonOverwrite(text, &record, TypeOf<T>(), MappingOptions{resolver});
}

// Compact JSON of every registered field, in registration order.
std::string ToJson(const void* object, const TypeInfo& type);

template <Reflected T>
std::string ToJson(const T& record) {
    return ToJson(&record, TypeOf<T>());
}

}  // namespace ambient
