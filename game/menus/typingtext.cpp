/*
 * Types a text out over time. start takes the text of its own object as the message, and the
 * static type does the work, so LevelSelection can use it too.
 */
#include "game/menus/typingtext.hpp"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/ui/text.hpp"

namespace game {

void Typingtext::start() {
    textcomp = getComponent<platform::Text>();
    if (!textcomp) return;
    // The message must be saved before the text is cleared.
    message = textcomp->text();
    textcomp->setText("");
    startRoutine(TypeText());
}

platform::Routine Typingtext::TypeText() { co_await type(textcomp, message, letterpause, audioo); }

// The parameters are taken by value because the coroutine outlives the call: its own copies stay
// valid across the waits.
platform::Routine Typingtext::type(platform::Ref<platform::Text> target, std::string message,
                                   float letterpause, platform::Ref<platform::AudioSource> sound) {
    for (char letter : message) {
        if (sound) sound->play();
        // Checked for each letter, since the text may vanish during a wait.
        if (!target) co_return;
        target->setText(target->text() + letter);
        co_await platform::NextFrame{};
        co_await platform::WaitForSeconds{letterpause};
    }
}

void Typingtext::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "letterpause", letterpause);
    reader.reference(settings, "audioo", audioo);
}

}  // namespace game
