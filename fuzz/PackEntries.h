#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/package/PackageBuilder.h"

namespace ambient::fuzz {

// Package entries as a fuzz input spells them ("name\0content\0name\0content...") packed by our
// builder, so that mutations reach the readers of the entries instead of failing the archive's
// checksums. Empty when nothing could be packed (no entry, or names the builder refuses).
inline std::vector<std::uint8_t> PackEntries(std::string_view rest) {
    PackageBuilder builder;
    bool any = false;
    while (!rest.empty()) {
        const std::size_t nameEnd = rest.find('\0');
        if (nameEnd == std::string_view::npos) break;
        const std::string name(rest.substr(0, nameEnd));
        rest.remove_prefix(nameEnd + 1);
        const std::size_t dataEnd = rest.find('\0');
        const std::string_view text = rest.substr(0, dataEnd);
        rest = dataEnd == std::string_view::npos ? std::string_view{} : rest.substr(dataEnd + 1);
        try {
            builder.AddText(name, text);
            any = true;
        } catch (const std::invalid_argument&) {
            // a name the builder refuses; the archive tests cover such names
        }
    }
    // The builder writes no archive without entries, and libzip refuses names that are not UTF-8
    // when writing; the empty file stands for those.
    if (!any) return {};
    try {
        return builder.Build();
    } catch (const std::runtime_error&) {
        return {};
    }
}

}  // namespace ambient::fuzz
