#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

class WalkerAI;

// Receives the citizen's exuberance and relaxation from the behaviour tick; the walk does
// not depend on them.
class Gait : public platform::Component {
  public:
    WalkerAI* parent() const { return _parent.get(); }
    void parent(WalkerAI* value);

    void adjust(float exuberance, float relaxation);
    void die();

    platform::Ref<WalkerAI> _parent;
};

}  // namespace crowd
