#pragma once

namespace platform {

// Registers the user-interface component types (Canvas, RectTransform, Text, Image, Button,
// WorldSpaceLabel) with the ComponentRegistry.
void registerUiTypes();

}  // namespace platform
