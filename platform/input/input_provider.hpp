#pragma once

#include "platform/input/input_state.hpp"

namespace platform {

// A source of input: a window's devices, or a script for headless runs and tests. Asked once
// at the start of every frame for the state of that frame.
class InputProvider {
public:
    InputProvider() = default;
    InputProvider(const InputProvider&) = delete;
    InputProvider& operator=(const InputProvider&) = delete;
    virtual ~InputProvider() = default;

    virtual InputState sample(int frame) = 0;
};

}  // namespace platform
