#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/JsonValue.h"

namespace ambient {

// Implemented by higher layers (the scene) so their codecs can turn references written in JSON
// (objects, components, assets) into pointers. The data layer only carries it through; codecs
// for reference types cast it to the interface they expect.
class IReferenceResolver {
public:
    virtual ~IReferenceResolver() = default;
};

struct MappingOptions {
    IReferenceResolver* resolver = nullptr;
    // Package loading wants a misspelt field to be an error; host messages ignore unknown keys.
    bool rejectUnknownFields = false;
};

// The numbers of float arrays as the check read them, kept for the apply that follows so that each
// array of the document is walked once. Apply takes them in check order and reads the document
// itself for any array that was not the next one staged.
class NumberStage {
public:
    void Clear() {
        _floats.clear();
        _doubles.clear();
        _entries.clear();
        _next = 0;
    }
    // Room for the n numbers of array (T is float or double), valid until the next Add.
    template <class T>
    T* Add(const JsonValue& array, std::size_t n) {
        auto& values = Values<T>();
        const std::size_t offset = values.size();
        values.resize(offset + n);
        _entries.push_back({array, offset, n, sizeof(T)});
        return values.data() + offset;
    }
    // Forgets the last Add (its array failed the check).
    void DropLast();
    // The staged numbers of array when it is the next one staged, as n numbers of T; else nullptr.
    template <class T>
    const T* Take(const JsonValue& array, std::size_t n) {
        if (_next >= _entries.size()) return nullptr;
        const Entry& e = _entries[_next];
        if (e.width != sizeof(T) || e.count != n || !e.array.SameValue(array)) return nullptr;
        ++_next;
        return Values<T>().data() + e.offset;
    }

private:
    struct Entry {
        JsonValue array;
        std::size_t offset;
        std::size_t count;
        std::size_t width;
    };
    template <class T>
    std::vector<T>& Values() {
        if constexpr (std::is_same_v<T, float>)
            return _floats;
        else
            return _doubles;
    }
    std::vector<float> _floats;
    std::vector<double> _doubles;
    std::vector<Entry> _entries;
    std::size_t _next = 0;
};

// Passed through every codec for one mapping: the resolver, and the path of the value being
// checked so that a mismatch can name its field ("weatherRaw.wind.speed", "depth[3]").
class MappingContext {
public:
    static constexpr std::size_t MAX_DEPTH = 64;

    explicit MappingContext(IReferenceResolver* resolver = nullptr) : _resolver(resolver) {}
    explicit MappingContext(const MappingOptions& options)
        : _resolver(options.resolver), _rejectUnknownFields(options.rejectUnknownFields) {}

    IReferenceResolver* Resolver() const { return _resolver; }
    // Set by a mapper that runs check and apply over the same document; nullptr otherwise.
    NumberStage* Stage() const { return _stage; }
    void SetStage(NumberStage* stage) { _stage = stage; }
    bool RejectUnknownFields() const { return _rejectUnknownFields; }
    // For codecs of objects with named members: an unknown key is ignored, or a mismatch when
    // rejecting unknown fields.
    bool UnknownField(std::string_view key);

    void PushField(std::string_view name);
    void PushIndex(std::size_t index);
    void Pop();

    // Records the mismatch at the current path and returns false, for `return ctx.Fail(...)`.
    bool Fail(std::string_view what);
    bool Failed() const { return _failed; }
    const std::string& ErrorPath() const { return _errorPath; }
    const std::string& ErrorText() const { return _errorText; }
    std::string CurrentPath() const;

private:
    struct Segment {
        std::string_view name;  // empty for an index
        std::size_t index = 0;
    };
    IReferenceResolver* _resolver;
    bool _rejectUnknownFields = false;
    NumberStage* _stage = nullptr;
    Segment _path[MAX_DEPTH];
    std::size_t _depth = 0;  // may exceed MAX_DEPTH; deeper segments are not recorded
    bool _failed = false;
    std::string _errorPath;
    std::string _errorText;
};

// Keeps a path segment for the duration of a scope.
class PathScope {
public:
    PathScope(MappingContext& ctx, std::string_view field) : _ctx(ctx) { ctx.PushField(field); }
    PathScope(MappingContext& ctx, std::size_t index) : _ctx(ctx) { ctx.PushIndex(index); }
    ~PathScope() { _ctx.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    MappingContext& _ctx;
};

}  // namespace ambient
