/*
 * Declares --set and --set-file on a command and binds them to the caller's two vectors, which
 * must outlive the parse.
 */
#include "apps/folkvale/setting_options.hpp"

namespace folkvale {

void SettingOptions::add(CLI::App& command, std::vector<std::string>& settings,
                         std::vector<std::string>& files) {
    // A vector option would take the words that follow it as well; expected(1) limits each --set
    // to one value, and take_all keeps the values of repeated ones in order.
    command
        .add_option("--set", settings,
                    "A component setting of the scene or of a template, by the files' names "
                    "(repeatable): Folkvale/Log.indicesPeriod=30, "
                    "templates/CitizenMan/Metabolism.metabolicRate_Day=6; or a class-wide switch: "
                    "Global.normalDispatcherInterval=1 (folkvale settings lists them all)")
        ->type_name("OBJECT/COMPONENT.FIELD=VALUE")
        ->expected(1)
        ->take_all();
    command
        .add_option("--set-file", files,
                    "A JSON or TOML file of settings, \"OBJECT/COMPONENT.FIELD\" = VALUE; "
                    "read before --set (repeatable)")
        ->type_name("FILE")
        ->expected(1)
        ->take_all();
}

}  // namespace folkvale
