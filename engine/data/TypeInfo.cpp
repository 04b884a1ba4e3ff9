/*
 * Looks up registered fields and methods by name and drives records through them. CheckRecord and
 * ApplyRecord walk the members of the JSON object and find a field for each, while WriteRecord
 * walks the fields in registration order. ApplyRecord reports no mismatch itself, so CheckRecord
 * has to succeed on the same value first. The enum helpers follow the same split, with CheckEnum
 * before EnumValue.
 */
#include "engine/data/TypeInfo.h"

#include <fmt/format.h>

namespace ambient {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    constexpr std::size_t SCAN_UP_TO = 16;
    // With up to 16 fields the names are scanned in order; from 17 on the lookup goes through
    // _fieldIndex.
    if (_names.size() <= SCAN_UP_TO) {
        for (std::size_t i = 0; i < _names.size(); ++i)
            if (_names[i] == name) return _fields[i].get();
        return nullptr;
    }
    auto it = _fieldIndex.find(name);
    return it == _fieldIndex.end() ? nullptr : _fields[it->second].get();
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const MethodInfo& m : _methods)
        if (m.name == name) return &m;
    return nullptr;
}

// False means that no such method exists; it says nothing about how the called method fared.
bool TypeInfo::Invoke(void* object, std::string_view method, std::string_view text) const {
    const MethodInfo* m = FindMethod(method);
    if (!m) return false;
    m->invoke(object, text);
    return true;
}

void TypeInfo::AddField(std::unique_ptr<FieldInfo> field) {
    // Tested before anything is stored, so a refused field leaves the containers as they were.
    if (_fieldIndex.count(field->Name()))
        throw std::logic_error(fmt::format("type {} registers field {} twice", _name, field->Name()));
    // The current size is the position the field is about to get; _names and _fields must grow
    // together, because FindField uses one index for both.
    _fieldIndex.emplace(field->Name(), _fields.size());
    _names.push_back(field->Name());
    _fields.push_back(std::move(field));
}

void TypeInfo::AddMethod(MethodInfo method) {
    if (FindMethod(method.name))
        throw std::logic_error(fmt::format("type {} registers method {} twice", _name, method.name));
    _methods.push_back(std::move(method));
}

namespace detail {

bool CheckRecord(const JsonValue& value, const TypeInfo& type, MappingContext& ctx) {
    if (!value.IsObject()) return ctx.Fail("expected object");
    return value.ForEachMember([&](std::string_view key, const JsonValue& v) {
        const FieldInfo* f = type.FindField(key);
        // UnknownField returns true to carry on with the next member, or false, which ends the
        // walk and fails the record.
        if (!f) return ctx.UnknownField(key);
        PathScope scope(ctx, key);
        return f->Check(v, ctx);
    });
}

void ApplyRecord(const JsonValue& value, void* object, const TypeInfo& type, MappingContext& ctx) {
    value.ForEachMember([&](std::string_view key, const JsonValue& v) {
        // Unknown keys are skipped silently, as the check has already ruled on them. A repeated
        // key is applied again each time, in text order.
        if (const FieldInfo* f = type.FindField(key)) f->Apply(v, object, ctx);
        return true;
    });
}

void WriteRecord(const void* object, const TypeInfo& type, JsonWriter& w) {
    w.BeginObject();
    for (const auto& f : type.Fields()) {
        w.Key(f->Name());
        f->Write(object, w);
    }
    w.EndObject();
}

bool CheckEnum(const JsonValue& value, const EnumInfo& info, std::int64_t min, std::uint64_t max,
               MappingContext& ctx) {
    std::int64_t v;
    if (value.IsString()) {
        if (info.FindValue(value.GetString(), v)) return true;
        return ctx.Fail(fmt::format("'{}' is not a value of {}", value.GetString(), info.Name()));
    }
    // Whole numbers such as 2.0 are accepted; fractions and integers above the int64 range get
    // this message.
    if (!value.IsNumber() || !value.GetInteger(v))
        return ctx.Fail(fmt::format("expected a name or number of {}", info.Name()));
    // The v > 0 test keeps negatives away from the cast, where -1 would become
    // 18446744073709551615. With min -128 and max 127, -1 passes and 200 fails.
    if (v < min || (v > 0 && static_cast<std::uint64_t>(v) > max)) return ctx.Fail("integer out of range");
    return true;
}

std::int64_t EnumValue(const JsonValue& value, const EnumInfo& info) {
    // GetInteger leaves v alone when it refuses a number, so the result is then 0.
    std::int64_t v = 0;
    if (value.IsString())
        info.FindValue(value.GetString(), v);
    else
        value.GetInteger(v);
    return v;
}

void WriteEnum(std::int64_t value, const EnumInfo& info, JsonWriter& w) {
    // A value without a name is written as its number, a form that CheckEnum also accepts when in
    // range.
    if (const std::string* name = info.FindName(value))
        w.String(*name);
    else
        w.Integer(value);
}

}  // namespace detail
}  // namespace ambient
