#pragma once

namespace platform {

// Axes along which a dynamic body may not move or about which it may not turn (world axes).
// Values are bit flags and combine with |.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = ((1u << 1) | (1u << 2) | (1u << 3)) | ((1u << 4) | (1u << 5) | (1u << 6)),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(
        ~static_cast<unsigned>(a) & static_cast<unsigned>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `set`.
constexpr bool hasConstraints(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

}  // namespace platform
