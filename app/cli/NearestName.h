#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// The valid name a mistyped one was most likely meant to be ("--radr" → "--radar"), or empty text
// when none is close: at most a third of the name's letters (and at least two) differ.
inline std::string NearestName(std::string_view typed, const std::vector<std::string>& names) {
    auto distance = [](std::string_view a, std::string_view b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::string best;
    size_t bestDistance = std::max<size_t>(2, typed.size() / 3) + 1;
    for (const std::string& name : names)
        if (const size_t d = distance(typed, name); d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    return best;
}
