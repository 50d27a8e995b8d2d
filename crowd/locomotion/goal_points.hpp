#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/vector3.hpp"

namespace crowd {

// A walker's goal points. Every citizen's are the anchors' positions, the same list for the
// whole crowd, so walkers share one list (adopt) and a walker that changes its own gets a
// copy first: a crowd of 100,000 round 289 anchors would otherwise carry 350 MB of copies.
class GoalPoints {
  public:
    GoalPoints() = default;
    GoalPoints(std::initializer_list<platform::Vector3> points) { assign(points); }
    GoalPoints& operator=(std::initializer_list<platform::Vector3> points) {
        assign(points);
        return *this;
    }
    GoalPoints& operator=(std::vector<platform::Vector3> points) {
        points_ = points.empty() ? nullptr
                                 : std::make_shared<const std::vector<platform::Vector3>>(
                                       std::move(points));
        return *this;
    }

    // Takes the list as it is, shared with whoever else holds it.
    void adopt(std::shared_ptr<const std::vector<platform::Vector3>> points) {
        points_ = std::move(points);
    }
    const std::shared_ptr<const std::vector<platform::Vector3>>& shared() const { return points_; }

    std::size_t size() const { return points_ ? points_->size() : 0; }
    bool empty() const { return size() == 0; }
    const platform::Vector3& operator[](std::size_t i) const { return (*points_)[i]; }
    const platform::Vector3* begin() const { return points_ ? points_->data() : nullptr; }
    const platform::Vector3* end() const { return begin() + size(); }

    void push_back(const platform::Vector3& point) {
        auto own = points_ ? std::make_shared<std::vector<platform::Vector3>>(*points_)
                           : std::make_shared<std::vector<platform::Vector3>>();
        own->push_back(point);
        points_ = std::move(own);
    }
    void clear() { points_.reset(); }

    friend bool operator==(const GoalPoints& a, const std::vector<platform::Vector3>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    void assign(std::initializer_list<platform::Vector3> points) {
        *this = std::vector<platform::Vector3>(points);
    }

    std::shared_ptr<const std::vector<platform::Vector3>> points_;
};

}  // namespace crowd
