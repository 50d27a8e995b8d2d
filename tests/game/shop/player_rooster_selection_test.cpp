/*
 * Presses the selection screen's buttons by name and checks what each press leaves in the
 * preferences, the static variables, the coin balance and the scene. Each test sets up its coins
 * and owned items first, then opens a small scene written as text and calls the handlers on its
 * one PlayerRoosterSelection. Ownership is a preference set to 1, while the coins go separately
 * and take some time to be charged. The step of the guide is kept in soldierscount, and the
 * enabled animators show which button it points to.
 */
#include "game/shop/player_rooster_selection.hpp"

#include <gtest/gtest.h>

#include "game/state/coin_balance.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/material.hpp"
#include "platform/render/skinned_mesh_renderer.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

// The Selection component refers to the other objects by name, so renaming one means changing both
// places. Dialogues, panels and accessories start inactive, so one found active later was switched
// on by the screen.
constexpr const char* Screen = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "AudioScript"}]},
  {"name": "Rooster", "components": [{"type": "Animator", "controller": "Game/Animators/ShowRooster"}],
   "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Rooster"}]},
     {"name": "cap", "active": false}, {"name": "helmet", "active": false},
     {"name": "helmetwithhairs", "active": false}, {"name": "leftmughalshoe", "active": false},
     {"name": "rightmughalshoe", "active": false}, {"name": "shirt", "active": false}]},
  {"name": "Canvas", "children": [
    {"name": "Coins", "components": [{"type": "Text"}, {"type": "Counter", "score": "Coins"}]},
    {"name": "Price", "components": [{"type": "Text"}]},
    {"name": "BuyDialogue", "active": false}, {"name": "NoCoins", "active": false},
    {"name": "NoCoinsShop", "active": false}, {"name": "ShopPanel", "active": false},
    {"name": "Loading", "active": false},
    {"name": "ShopButton", "components": [{"type": "Animator"}]},
    {"name": "PlayButton", "components": [{"type": "Animator"}]},
    {"name": "Flag", "components": [{"type": "Animator"}]}]},
  {"name": "Selection", "components": [{"type": "PlayerRoosterSelection",
    "totalEarningTxt": "Coins", "TexturePrice": "Price", "selectedRooster": 7,
    "loading": "Loading", "shopbutton": "ShopButton", "playbutton": "PlayButton",
    "Player": "Rooster", "m_Animator": "Rooster", "buydialogue": "BuyDialogue",
    "insufffdialogue": "NoCoins", "insufficientshopdialogue": "NoCoinsShop",
    "shopdialogue": "ShopPanel", "cap": "cap", "helmet": "helmet",
    "helmetwithhairs": "helmetwithhairs", "leftmughalshoe": "leftmughalshoe",
    "rightmughalshoe": "rightmughalshoe", "shirt": "shirt", "_counter": "Coins",
    "TexturePricee": [500, 1000, 1500], "FlagsAnims": ["Flag"]}]}
]})";

class PlayerRoosterSelectionTest : public game_test::GameTest {
  protected:
    // Call it after storing the coins and owned items the test needs. The reference is to a
    // component of the loaded scene and is good only as long as that scene is.
    PlayerRoosterSelection& open() {
        loadScene(Screen, "PlayerSelection.json");
        world.step();
        return *world.findObjectOfType<PlayerRoosterSelection>();
    }
    // Goes through the full object list, so it also finds the dialogues and accessories that are
    // still inactive. A missing name throws, which fails the test with that name.
    GameObject& object(const char* name) {
        for (auto* o : world.allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error(name);
    }
    // Gives "" while the body has no material, so a comparison fails instead of crashing.
    std::string material() {
        auto m = object("Body").getComponent<SkinnedMeshRenderer>()->sharedMaterial();
        return m ? m->name() : "";
    }
    bool animating(const char* name) { return object(name).getComponent<Animator>()->enabled(); }
};

}  // namespace

TEST_F(PlayerRoosterSelectionTest, TooFewCoinsForAnUnownedRoosterOpensTheDialogueOnly) {
    // One coin short of the 500 that the next test shows to be enough.
    CoinBalance::write(499);
    auto& s = open();
    Random::script({3});
    ASSERT_TRUE(s.callByName("Pakistan"));
    EXPECT_TRUE(object("NoCoins").activeSelf());
    EXPECT_EQ(Prefs::getInt("Pakistan"), 0);
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_EQ(StaticVariables::selectedRooster, 0);
    // Even a refused press plays a show animation: the scripted 3 arrives here unchanged.
    EXPECT_EQ(object("Rooster").getComponent<Animator>()->getInteger("RandomAnimsInt"), 3);
    world.step();
    // The guide has not moved on, so the flags are still the ones animated.
    EXPECT_TRUE(animating("Flag"));
    EXPECT_FALSE(animating("ShopButton"));
}

TEST_F(PlayerRoosterSelectionTest, BuyingOwnsTheRoosterAtOnceAndOkCharges) {
    CoinBalance::write(500);
    auto& s = open();
    Random::script({2, 1});  // the price shown, the show animation
    s.callByName("Indian");
    // The names differ for this country: the button and the material are "Indian", but the
    // ownership key is "India".
    EXPECT_EQ(Prefs::getInt("India"), 1);  // owned before any charge
    EXPECT_TRUE(object("BuyDialogue").activeSelf());
    // The first scripted number, 2, picks the third entry of TexturePricee. The price shown is not
    // the one charged: OK takes 500 below, which brings the balance to 0.
    EXPECT_EQ(object("Price").getComponent<Text>()->text(), "1500");
    EXPECT_EQ(StaticVariables::selectedRooster, 2);
    EXPECT_EQ(material(), "Indian");
    world.step();
    EXPECT_FALSE(animating("Flag"));
    EXPECT_TRUE(animating("ShopButton"));
    s.callByName("BuyCoinsOkButton");
    // The charge is not immediate, so time must pass before the balance is read.
    world.runFor(1.0);
    EXPECT_EQ(CoinBalance::read(), 0);
    EXPECT_FALSE(object("BuyDialogue").activeSelf());
}

TEST_F(PlayerRoosterSelectionTest, AnOwnedRoosterIsAppliedWithAnyBalance) {
    // A debt would rule out any purchase, so success here shows that ownership is looked at before
    // coins.
    CoinBalance::write(-150);
    Prefs::setInt("Russian", 1);
    auto& s = open();
    s.callByName("Russian");
    EXPECT_EQ(StaticVariables::selectedRooster, 15);
    EXPECT_EQ(material(), "Russian");
    EXPECT_FALSE(object("BuyDialogue").activeSelf());
    EXPECT_FALSE(object("NoCoins").activeSelf());
}

TEST_F(PlayerRoosterSelectionTest, HeadPiecesReplaceEachOtherAndOthersCombine) {
    CoinBalance::write(10000);
    auto& s = open();
    s.callByName("Shop");
    EXPECT_TRUE(object("ShopPanel").activeSelf());
    s.callByName("Cap");
    EXPECT_FALSE(object("ShopPanel").activeSelf());
    EXPECT_TRUE(object("cap").activeSelf());
    s.callByName("Helmet");
    EXPECT_FALSE(object("cap").activeSelf());
    EXPECT_TRUE(object("helmet").activeSelf());
    s.callByName("Mughalshoes");
    EXPECT_TRUE(object("leftmughalshoe").activeSelf());
    EXPECT_TRUE(object("rightmughalshoe").activeSelf());
    world.runFor(1.0);
    // Cap 500, helmet 1000 and the pair of shoes 500 leave 8000. The helmet is charged in full
    // although it replaced a cap already paid for.
    EXPECT_EQ(CoinBalance::read(), 10000 - 500 - 1000 - 500);
    CoinBalance::write(0);
    s.callByName("Cap");  // owned: worn again for nothing
    EXPECT_TRUE(object("cap").activeSelf());
    EXPECT_FALSE(object("helmet").activeSelf());
    EXPECT_TRUE(object("leftmughalshoe").activeSelf());
    s.callByName("Shirt");  // not owned, too few coins
    EXPECT_TRUE(object("NoCoinsShop").activeSelf());
    EXPECT_FALSE(object("shirt").activeSelf());
    EXPECT_EQ(Prefs::getInt("Shirt"), 0);
    // Gives a wrongly started charge the time to show up in the balance.
    world.runFor(1.0);
    EXPECT_EQ(CoinBalance::read(), 0);
}

TEST_F(PlayerRoosterSelectionTest, TheGuideRunsFromFlagsToShopToPlay) {
    // Owned beforehand, so the choice needs no coins and opens no purchase.
    Prefs::setInt("UAE", 1);
    auto& s = open();
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    s.callByName("UAE");
    EXPECT_EQ(StaticVariables::soldierscount, 1);
    s.callByName("Shop");
    // The first press opens the panel and the second closes it; the guide's step is checked after
    // both.
    s.callByName("Shop");
    EXPECT_FALSE(object("ShopPanel").activeSelf());
    EXPECT_EQ(StaticVariables::soldierscount, 2);
    world.step();
    EXPECT_TRUE(animating("PlayButton"));
    EXPECT_FALSE(animating("ShopButton"));
    s.callByName("SelectPlayer");
    // The fight scene is active as soon as the call returns, with no step of the world in between.
    EXPECT_EQ(world.sceneManager().activeScene().name, "Gameplayfighting");
    EXPECT_EQ(Prefs::getInt(StoredKeys::PlayerRooster), 7);  // the setting, not the country
}
