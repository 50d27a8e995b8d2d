/*
 * Runs the command line on the standard streams, telling it whether standard output is a terminal;
 * its result becomes the exit status.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/folkvale/command_line.hpp"
#ifdef FOLKVALE_HAS_WINDOW
#include "apps/folkvale/view/town_viewer.hpp"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    folkvale::CommandLine program(std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0);
#ifdef FOLKVALE_HAS_WINDOW
    program.setViewRunner(folkvale::TownViewer::run);
#endif
    return program.run(args);
}
