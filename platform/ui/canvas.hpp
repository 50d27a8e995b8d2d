#pragma once

#include "platform/core/component.hpp"

namespace platform {

// The root of a user interface drawn over the scene. Its RectTransform spans the screen;
// canvases with a higher sorting order are drawn on top.
class Canvas : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    int sortingOrder_ = 0;
};

}  // namespace platform
