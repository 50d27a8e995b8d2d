#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/folkvale/command_line.hpp"
#ifdef FOLKVALE_HAS_WINDOW
#include "apps/folkvale/view/town_viewer.hpp"
#else
#include "apps/folkvale/sweep/child_process.hpp"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
#ifndef FOLKVALE_HAS_WINDOW
    // The headless program links no window, sound or GL library, so it runs where they are
    // missing; `view` is the viewer's own program beside it, which takes the same command.
    if (args.size() > 1 && args[1] == "view") {
        const auto viewer = folkvale::ChildProcess::self().parent_path() / "folkvale-view";
        if (::access(viewer.c_str(), X_OK) == 0) {
            ::execv(viewer.c_str(), argv);
            std::cerr << "folkvale view: cannot start " << viewer.string() << "\n";
            return folkvale::CommandLine::kFailed;
        }
    }
#endif
    folkvale::CommandLine program(std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0);
#ifdef FOLKVALE_HAS_WINDOW
    program.setViewRunner(folkvale::TownViewer::run);
#endif
    return program.run(args);
}
