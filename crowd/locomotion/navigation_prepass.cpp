#include "crowd/locomotion/navigation_prepass.hpp"

#include <algorithm>

#include "crowd/locomotion/navigation.hpp"
#include "platform/threads/threads.hpp"

namespace crowd {

namespace {

// People per range handed to a worker: a sweep or three rays each.
constexpr int kGrain = 64;

}  // namespace

void NavigationPrepass::add(Navigation& navigation) { navigations_.emplace_back(navigation); }

void NavigationPrepass::beforeFixedUpdate(float) { prepare(&Navigation::prepareFixedStep); }

void NavigationPrepass::beforeLateUpdate(float) { prepare(&Navigation::prepareLateStep); }

void NavigationPrepass::prepare(void (Navigation::*question)()) {
    // On one thread the step asks its own questions: asking them here first would only add
    // the check.
    if (platform::Threads::count() == 1) return;
    std::erase_if(navigations_, [](const platform::Ref<Navigation>& n) { return !n; });
    platform::Threads::forRanges(
        static_cast<int>(navigations_.size()),
        [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                Navigation* navigation = navigations_[static_cast<std::size_t>(i)].get();
                if (navigation->isActiveAndEnabled()) (navigation->*question)();
            }
        },
        kGrain);
}

}  // namespace crowd
