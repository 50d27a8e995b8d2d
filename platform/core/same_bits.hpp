#pragma once

#include <cstring>
#include <type_traits>

namespace platform {

// Whether two values hold the very same bits: the test of "the same question" for answers
// cached or worked out ahead (-0 and +0, or two NaNs, may not be answered alike). For
// numbers and plain aggregates of them without padding (Vector3, Quaternion).
template <class T>
    requires std::is_trivially_copyable_v<T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace platform
