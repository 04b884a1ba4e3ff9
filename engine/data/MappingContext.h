#pragma once
#include <cstddef>
#include <string>
#include <string_view>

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

// Passed through every codec for one mapping: the resolver, and the path of the value being
// checked so that a mismatch can name its field ("weatherRaw.wind.speed", "depth[3]").
class MappingContext {
public:
    static constexpr std::size_t MAX_DEPTH = 64;

    explicit MappingContext(IReferenceResolver* resolver = nullptr) : _resolver(resolver) {}
    explicit MappingContext(const MappingOptions& options)
        : _resolver(options.resolver), _rejectUnknownFields(options.rejectUnknownFields) {}

    IReferenceResolver* Resolver() const { return _resolver; }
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
