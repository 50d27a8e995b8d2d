#pragma once

#include <memory>

#include "crowd/population/profession.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/ref.hpp"

namespace platform {
struct AnimationClip;
}

namespace crowd {

// One worker definition of the production data: how many workers of which figure, where
// their base and delivery points are and which animations they play.
struct ClassWorkerProducao {
    Profession::ProfessionType tipo = Profession::ProfessionType::One_State;
    int count = 0;
    std::shared_ptr<const platform::ObjectTemplate> boneco;
    platform::Ref<platform::GameObject> posicaoInicial;
    std::shared_ptr<const platform::AnimationClip> animacaoInicial;
    platform::Ref<platform::GameObject> posicaoDelivery;
    float raioAtracao = 0.0f;
    float freedom = 0.0f;
    std::shared_ptr<const platform::AnimationClip> animacao2;
};

}  // namespace crowd
