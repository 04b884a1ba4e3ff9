#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ambient {

// A small compact JSON writer for ToJson (debug dumps, package tools); commas are placed for the
// caller. Non-finite numbers have no JSON form and are written as null.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : _out(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Number(double value);
    void Number(float value);  // shortest text that reads back as the same float
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void String(std::string_view value);

private:
    void BeforeValue();
    std::string& _out;
    std::vector<bool> _hasItem;  // per open container: something written already
    bool _afterKey = false;
};

}  // namespace ambient
