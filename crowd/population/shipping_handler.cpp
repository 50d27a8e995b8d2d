/*
 * Runs the population export with a new XMLSaver for each call, whichever entry point is used.
 */
#include "crowd/population/shipping_handler.hpp"

#include <exception>

#include "crowd/population/xml_saver.hpp"
#include "platform/core/debug.hpp"

namespace crowd {

void ShippingHandler::PrepareShipping(platform::World& world) { saveDataToXML(world); }

void ShippingHandler::OnPrepareShipping(platform::World& world) { saveDataToXML(world); }

void ShippingHandler::saveDataToXML(platform::World& world) {
    // A std::exception stops here, so the caller gets no sign of a failed export beyond the log
    // entry.
    try {
        XMLSaver saver;
        saver.SaveItems(world);
    } catch (const std::exception& e) {
        platform::Debug::logException(e);
    }
}

}  // namespace crowd
