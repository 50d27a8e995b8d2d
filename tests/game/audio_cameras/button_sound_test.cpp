// Every button of every screen clicks when pressed, whatever its operation does, and a
// button whose operation clicks by itself is heard once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio_cameras/audio_script.hpp"
#include "game/game_test.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/button.hpp"

using namespace game;
using namespace platform;

namespace {

class ButtonSoundTest : public game_test::GameTest {
  protected:
    void open(const std::string& name) {
        ASSERT_TRUE(world.sceneManager().loadScene(name)) << name;
        world.step();
    }
    static std::string pathOf(const GameObject& object) {
        std::string path = object.name();
        for (const Transform* t = object.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }
    // The path of every button in the scene, shown or not.
    std::vector<std::string> buttons() {
        std::vector<std::string> paths;
        for (GameObject* o : world.allObjects())
            if (o->getComponent<Button>()) paths.push_back(pathOf(*o));
        return paths;
    }
    GameObject* objectAt(const std::string& path) {
        for (GameObject* o : world.allObjects())
            if (pathOf(*o) == path) return o;
        return nullptr;
    }
    static void showWithParents(GameObject& object) {
        for (Transform* t = &object.transform(); t; t = t->parent()) t->gameObject().setActive(true);
    }
};

}  // namespace

TEST_F(ButtonSoundTest, EveryButtonOfEveryScreenClicksWhenPressed) {
    for (const std::string& scene : SceneManager::buildScenes()) {
        open(scene);
        const std::vector<std::string> paths = buttons();
        for (const std::string& path : paths) {
            SCOPED_TRACE(scene + ": " + path);
            open(scene);  // each press on the screen as it opens
            GameObject* object = objectAt(path);
            if (!object) continue;  // taken away as the screen opens (a reward claimed before)
            showWithParents(*object);
            AudioScript* audio = AudioScript::onMainCamera(world);
            ASSERT_NE(audio, nullptr) << "the screen has no audio script";
            const int before = audio->buttonClickSource->count(AudioEvent::Kind::Play);
            const Ref<AudioScript> pressedOn(audio);
            Button* button = object->getComponent<Button>();
            if (!button->click()) continue;  // a locked level's button takes no press
            // The operation may have opened another screen, with its own audio script.
            AudioScript* now = AudioScript::onMainCamera(world);
            ASSERT_NE(now, nullptr);
            const int plays = now->buttonClickSource->count(AudioEvent::Kind::Play);
            EXPECT_EQ(plays - (pressedOn && pressedOn.get() == now ? before : 0), 1)
                << "clicks heard";
        }
    }
}
