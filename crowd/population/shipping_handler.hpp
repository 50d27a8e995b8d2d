#pragma once

namespace platform {
class World;
}

namespace crowd {

// Entry points that export the population of the current scene to the population file
// before a build is made; the running system never calls them.
class ShippingHandler {
public:
    static void PrepareShipping(platform::World& world);

private:
    static void OnPrepareShipping(platform::World& world);
    // Any failure goes to the debug log as an exception; nothing else happens.
    static void saveDataToXML(platform::World& world);
};

}  // namespace crowd
