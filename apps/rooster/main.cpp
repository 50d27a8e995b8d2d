/*
 * Passes the arguments to CommandLine and returns its result as exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "apps/rooster/command_line.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    rooster::CommandLine program(std::cout, std::cerr);
    return program.run(args);
}
