#pragma once
#include <stdexcept>
#include <string>

namespace ambient {

// Failures raised by the JSON mapping. The target record is left unchanged by every one of them.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text is not JSON.
class JsonParseError : public JsonError {
public:
    using JsonError::JsonError;
};

// The text is JSON but a value does not fit the field it names; FieldPath() is e.g. "depth[3]".
class JsonTypeError : public JsonError {
public:
    JsonTypeError(std::string fieldPath, const std::string& what);
    const std::string& FieldPath() const { return _fieldPath; }

private:
    std::string _fieldPath;
};

}  // namespace ambient
