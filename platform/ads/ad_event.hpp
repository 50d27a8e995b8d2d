#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform::ads {

// A network event with any number of handlers, called in the order they were attached.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }

    // A handler may attach or clear handlers while it runs; this raise still calls the
    // handlers attached when it began.
    void raise(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& h : handlers)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform::ads
