#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Items in the order they were added, with removal in constant time: a removed item leaves a
// hole, and the holes are squeezed out (keeping the order) once they outnumber the items.
// Each item keeps its place in the list in the member Slot.
template <class T, std::size_t T::*Slot>
class RegistrationList {
public:
    class Iterator {
    public:
        Iterator(T* const* at, T* const* end) : at_(at), end_(end) { skipHoles(); }
        T* operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            skipHoles();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void skipHoles() {
            while (at_ != end_ && !*at_) ++at_;
        }
        T* const* at_;
        T* const* end_;
    };

    void add(T& item) {
        item.*Slot = items_.size();
        items_.push_back(&item);
        ++count_;
    }
    void remove(T& item) {
        const std::size_t slot = item.*Slot;
        if (slot >= items_.size() || items_[slot] != &item) return;
        items_[slot] = nullptr;
        --count_;
        if (items_.size() - count_ > count_ + 32) squeeze();
    }
    std::size_t size() const { return count_; }
    // The list's slots, holes included, for walks by index (threads taking ranges of it).
    std::size_t slots() const { return items_.size(); }
    T* at(std::size_t slot) const { return items_[slot]; }  // null: a hole
    bool empty() const { return count_ == 0; }
    Iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
    Iterator end() const {
        return {items_.data() + items_.size(), items_.data() + items_.size()};
    }

private:
    void squeeze() {
        std::size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            item->*Slot = kept;
            items_[kept++] = item;
        }
        items_.resize(kept);
    }

    std::vector<T*> items_;
    std::size_t count_ = 0;
};

}  // namespace platform
