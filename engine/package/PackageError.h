#pragma once
#include <stdexcept>
#include <string>

namespace ambient {

// A package or scene that cannot be loaded. The message names the file, then the entry, then (inside a
// scene description) the object path and the field, so one line tells the author where to look.
class PackageError : public std::runtime_error {
public:
    PackageError(std::string file, std::string entry, std::string problem, std::string object = {},
                 std::string field = {});

    const std::string& File() const { return _file; }
    const std::string& Entry() const { return _entry; }
    const std::string& Object() const { return _object; }
    const std::string& Field() const { return _field; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _file, _entry, _problem, _object, _field;
};

}  // namespace ambient
