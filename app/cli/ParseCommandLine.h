#pragma once
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/NearestName.h"

namespace detail {

// The first word of the command line that names no subcommand or option, with the nearest one.
inline std::string UsageHint(CLI::App& app, int argc, char** argv) {
    if (argc < 2) return {};
    std::vector<std::string> subcommands;
    for (const CLI::App* sub : app.get_subcommands({})) subcommands.push_back(sub->get_name());
    const std::string first = argv[1];
    CLI::App* sub = nullptr;
    for (CLI::App* s : app.get_subcommands({}))
        if (s->get_name() == first) sub = s;
    if (!sub) {
        if (first.starts_with("-")) return {};
        const std::string near = NearestName(first, subcommands);
        return near.empty() ? std::string() : "did you mean '" + near + "'?";
    }
    std::vector<std::string> options;
    for (const CLI::Option* o : sub->get_options()) {
        for (const std::string& n : o->get_lnames()) options.push_back("--" + n);
        for (const std::string& n : o->get_snames()) options.push_back("-" + n);
    }
    for (int i = 2; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--") break;
        if (!word.starts_with("-") || word.size() < 2 || std::isdigit(static_cast<unsigned char>(word[1])) ||
            word[1] == '.')
            continue;
        if (const size_t eq = word.find('='); eq != std::string::npos) word.resize(eq);
        if (std::find(options.begin(), options.end(), word) != options.end()) continue;
        const std::string near = NearestName(word, options);
        return near.empty() ? "no option " + word + " for '" + first + "'"
                            : "no option " + word + " for '" + first + "'; did you mean " + near + "?";
    }
    return {};
}

}  // namespace detail

// Parses the command line. On a usage error prints what was wrong and the nearest valid
// subcommand or option to a mistyped one, and gives the exit status: 2, or 0 for --help.
// Nothing when the command line parsed.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        if (code == 0) return 0;
        if (const std::string hint = detail::UsageHint(app, argc, argv); !hint.empty())
            std::fprintf(stderr, "%s\n", hint.c_str());
        return 2;
    }
}
