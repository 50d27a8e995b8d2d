#pragma once

#include <cstdint>

namespace crowd {

// The kinds of work a worker does.
class Profession {
public:
    enum class ProfessionType : std::int32_t {
        One_State = 0,   // produces only
        Two_States = 1,  // produces, delivers and transacts
    };
};

}  // namespace crowd
