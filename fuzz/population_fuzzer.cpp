// libFuzzer target: the population file as the crowd's loader and `folkvale validate` read
// it. A run (./dev fuzz) feeds it mutations of the shipped population file; any crash,
// sanitizer finding or disagreement between the two readers stops it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/folkvale/population_validator.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/population_db.hpp"
#include "platform/core/debug.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    crowd::resetClassWideState();
    platform::Debug::echoToConsole(false);

    std::string error;
    const auto document = crowd::populationDB::fromXml(text, error);
    if (document) {
        // What the loader takes, the saver writes back and the loader reads the same.
        std::string again;
        const auto reread = crowd::populationDB::fromXml(document->toXml(), again);
        if (!reread || *reread != *document) std::abort();
    }

    folkvale::PopulationValidator validator;
    validator.checkText(text);
    // Whatever the loader refuses, validate calls fatal.
    if (!document && !validator.fatal()) std::abort();
    (void)validator.report("fuzz.xml");
    return 0;
}
