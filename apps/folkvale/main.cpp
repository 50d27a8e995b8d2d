#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/folkvale/command_line.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    folkvale::CommandLine program(std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0);
    return program.run(args);
}
