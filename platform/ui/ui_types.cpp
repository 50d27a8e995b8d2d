/*
 * Enters the user-interface components in the registry, each under a string name. The names are
 * plain strings, separate from the C++ class names, so renaming a class does not change the name
 * it is registered under.
 */
#include "platform/ui/ui_types.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/shape.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/world_space_label.hpp"

namespace platform {

// Must run before anything looks these names up in the registry.
void registerUiTypes() {
    ComponentRegistry::add<Canvas>("Canvas");
    ComponentRegistry::add<RectTransform>("RectTransform");
    ComponentRegistry::add<Text>("Text");
    ComponentRegistry::add<Image>("Image");
    ComponentRegistry::add<Button>("Button");
    ComponentRegistry::add<Shape>("Shape");
    ComponentRegistry::add<WorldSpaceLabel>("WorldSpaceLabel");
}

}  // namespace platform
