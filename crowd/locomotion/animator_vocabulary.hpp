/*
 * Gathers the animation names in one place, so that code such as the dispatcher and the followers
 * shares one spelling with the controller assets. The constants are views of string literals: they
 * live as long as the program and need no instance of the struct. A name changed here has to
 * change in the assets as well, since the compiler cannot check one against the other.
 */
#pragma once

#include <string_view>

namespace crowd {

// Parameter, layer and state names the crowd reads and writes on its animation
// controllers ("Folkvale/Animators/LocomotionController" for people,
// "Folkvale/Animators/Mercadeiro" for workers); every controller asset must offer them.
struct AnimatorVocabulary {
    // Controller assets, by resource path.
    static constexpr std::string_view locomotionController =
        "Folkvale/Animators/LocomotionController";
    static constexpr std::string_view mercadeiroController = "Folkvale/Animators/Mercadeiro";

    // People: walking.
    static constexpr std::string_view walk = "walk";
    // A boolean: a following child that is moving sets it true and walk false.
    static constexpr std::string_view run = "run";
    static constexpr std::string_view velx = "velx";
    static constexpr std::string_view vely = "vely";
    static constexpr std::string_view walkingSpeed = "value_WalkingSpeed";
    // A float: the dispatcher writes the citizen's mood.y to it, and an adult follower writes its
    // leader's value scaled by distance, for example by 1.25 when far behind.
    static constexpr std::string_view moodArousal = "value_MoodArousal";
    static constexpr std::string_view stepRight = "step_right";
    static constexpr std::string_view stepLeft = "step_left";
    static constexpr std::string_view nothingToDo = "nothingToDo";

    // People: interactions.
    static constexpr std::string_view interact = "interact";
    static constexpr std::string_view frenteAFrente = "frente_a_frente";
    static constexpr std::string_view ataca = "ataca";
    static constexpr std::string_view mate = "mate";
    static constexpr std::string_view noInitiativeWin = "noInitiativeWin";
    static constexpr std::string_view noInitiativeLose = "noInitiativeLose";
    static constexpr std::string_view initiativeWin = "initiativeWin";
    static constexpr std::string_view initiativeLose = "initiativeLose";
    static constexpr std::string_view action = "action";

    // Workers.
    static constexpr std::string_view animationState = "Animation_State";
    static constexpr std::string_view numMercadeiro = "Num_Mercadeiro";

    // Layers and states.
    static constexpr std::string_view baseLayer = "Base Layer";
    // Full path, made of the layer name, a dot and the state name; renaming baseLayer means
    // changing these paths too.
    static constexpr std::string_view restartState = "Base Layer.Restart";
    static constexpr std::string_view walkBackState = "Base Layer.WalkBack";
    // The bare state name; the matching Path constant below adds the layer in front.
    static constexpr std::string_view turningRight = "turning-right";
    static constexpr std::string_view turningLeft = "turning-left";
    static constexpr std::string_view turningRightPath = "Base Layer.turning-right";
    static constexpr std::string_view turningLeftPath = "Base Layer.turning-left";
    static constexpr std::string_view transaction = "Transaction";
};

}  // namespace crowd
