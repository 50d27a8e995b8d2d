#include "crowd/locomotion/gait.hpp"

#include "crowd/locomotion/walker_ai.hpp"

namespace crowd {

void Gait::parent(WalkerAI* value) { _parent.reset(value); }

// The walk does not yet vary with the citizen's mood; the values are received and let go.
void Gait::adjust(float /*exuberance*/, float /*relaxation*/) {}

void Gait::die() { _parent.reset(); }

}  // namespace crowd
