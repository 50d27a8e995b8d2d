/*
 * Words the version line and explains a command line the parser has refused. mistake reads the raw
 * words again: without a command it looks for an unknown option or command name, with one it looks
 * only at the option-like words after that name. The first mismatch ends the search, and nullopt
 * leaves the wording to the caller.
 */
#include "apps/folkvale/command_help.hpp"

#include "apps/folkvale/build_info.hpp"
#include "platform/core/closest_names.hpp"

namespace folkvale {

std::string CommandHelp::version() {
    return "folkvale " + BuildInfo::version() + " (commit " + BuildInfo::gitCommit() + ")";
}

std::optional<std::string> CommandHelp::mistake(const CLI::App& app, const CLI::App* command,
                                                const std::vector<std::string>& args) {
    auto isOptionLike = [](const std::string& a) {
        // A lone "-" and a negative number such as "-5" count as values, since a letter or a
        // second dash must follow the first.
        return a.size() > 1 && a[0] == '-' && (a[1] == '-' || std::isalpha(static_cast<unsigned char>(a[1])));
    };
    auto unknownOption = [&](const CLI::App& of, const std::string& arg, const std::string& where)
        -> std::optional<std::string> {
        // "--seed=5" is looked up as "--seed"; without a '=' find gives npos and substr keeps the
        // whole word.
        const std::string name = arg.substr(0, arg.find('='));
        // "-h" is let through by name, so it is not reported whether or not the lookup finds it.
        if (name == "-h" || of.get_option_no_throw(name)) return std::nullopt;
        std::vector<std::string> options;
        for (const auto* o : of.get_options())
            for (const auto& n : o->get_lnames()) options.push_back("--" + n);
        std::string message = "\"" + name + "\" is not an option of " + where;
        if (const auto near = platform::ClosestNames::likely(name, options); !near.empty())
            message += "; did you mean " + near + "?";
        return message;
    };
    if (!command) {
        std::vector<std::string> names;
        for (const auto* sub : app.get_subcommands([](const CLI::App*) { return true; }))
            names.push_back(sub->get_name());
        // Starts at 1 because args[0] is the program's name.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (isOptionLike(args[i])) {
                if (auto message = unknownOption(app, args[i], "folkvale")) return message;
                continue;
            }
            std::string message = "\"" + args[i] + "\" is not a command";
            if (const auto near = platform::ClosestNames::likely(args[i], names); !near.empty())
                message += "; did you mean \"" + near + "\"?";
            return message + " (" + kCommands + ")";
        }
        return std::nullopt;
    }
    bool after = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!after) {
            // The first word equal to the command's name only marks where its options begin; words
            // before it are not examined.
            after = args[i] == command->get_name();
            continue;
        }
        if (!isOptionLike(args[i])) continue;
        if (auto message = unknownOption(*command, args[i], "folkvale " + command->get_name())) return message;
    }
    return std::nullopt;
}

}  // namespace folkvale
