/*
 * Runs a fill in two passes over one parsed document: CheckRecord validates and stages float
 * arrays, then ApplyRecord writes the record and can take those staged numbers. Parser, input
 * buffer and stage live in Impl and are reused by the next text. The busy flag marks a running
 * fill, and the free FromJsonOverwrite reads it to choose between the thread's mapper and a
 * temporary one. ToJson goes the other way and needs no mapper.
 */
#include "engine/data/JsonMapper.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>

#include "engine/data/JsonValueAccess.h"

namespace ambient {

struct JsonMapper::Impl {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> buffer;  // the text plus the parser's read-ahead padding
    std::size_t capacity = 0;
    NumberStage stage;
    bool busy = false;

    JsonValue Parse(std::string_view text) {
        std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
        if (needed > capacity) {
            // At least doubles, so slowly growing texts do not reallocate each time: with capacity
            // 1000, a need of 1100 gives 2000.
            std::size_t grown = std::max(needed, capacity * 2);
            buffer = std::make_unique<char[]>(grown);
            capacity = grown;
        }
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
        std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        simdjson::dom::element root;
        // The false tells simdjson not to make its own padded copy, so the padding written above
        // is required.
        auto error = parser.parse(buffer.get(), text.size(), false).get(root);
        if (error) throw JsonParseError(std::string("malformed JSON: ") + simdjson::error_message(error));
        return JsonValueAccess::Wrap(root);
    }
};

JsonMapper::JsonMapper() : _impl(std::make_unique<Impl>()) {}
JsonMapper::~JsonMapper() = default;

JsonMapper& JsonMapper::ForThread() {
    thread_local JsonMapper mapper;
    return mapper;
}

JsonValue JsonMapper::Parse(std::string_view text) {
    return _impl->Parse(text);
}

bool JsonMapper::Busy() const {
    return _impl->busy;
}

void JsonMapper::ReleaseMemory() {
    if (_impl->busy) return;
    // Assigning fresh objects drops the grown storage; NumberStage::Clear would keep the capacity
    // of its vectors.
    _impl->parser = simdjson::dom::parser();
    _impl->buffer.reset();
    _impl->capacity = 0;
    _impl->stage = NumberStage();
}

void JsonMapper::FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type,
                                   const MappingOptions& options) {
    // A scope guard, so the flag is also reset when parsing or checking throws.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(_impl->busy);
    JsonValue root = _impl->Parse(text);
    MappingContext ctx(options);
    // Entries left from an earlier fill could match an array at the same place in the new
    // document, as the parser reuses its document object.
    _impl->stage.Clear();
    ctx.SetStage(&_impl->stage);
    // Throwing here, before ApplyRecord runs, is what keeps the record unchanged on a mismatch.
    if (!detail::CheckRecord(root, type, ctx)) throw JsonTypeError(ctx.ErrorPath(), ctx.ErrorText());
    detail::ApplyRecord(root, object, type, ctx);
}

void FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type,
                       const MappingOptions& options) {
    JsonMapper& mine = JsonMapper::ForThread();
    // Parsing again on the busy mapper would replace the document that the outer fill is still
    // walking.
    if (!mine.Busy()) return mine.FromJsonOverwrite(text, object, type, options);
    JsonMapper nested;
    nested.FromJsonOverwrite(text, object, type, options);
}

std::string ToJson(const void* object, const TypeInfo& type) {
    std::string out;
    JsonWriter w(out);
    detail::WriteRecord(object, type, w);
    return out;
}

}  // namespace ambient
