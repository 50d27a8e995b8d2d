#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"folkvale: runs a crowd scene headless and reports on it"};
    app.set_version_flag("--version", "folkvale 0.1.0");
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (argc == 1) std::cout << app.help();
    return 0;
}
