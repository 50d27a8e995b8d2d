/*
 * Pairs string names with functions that return a Model and hands the pairs to ModelLibrary. What
 * is handed over is the function, not a finished mesh, so a model's shape is settled in
 * RoosterModel, CityModels or ArenaModel and only its name here.
 */
#include "game/models/game_models.hpp"

#include "game/models/arena_model.hpp"
#include "game/models/city_models.hpp"
#include "game/models/rooster_model.hpp"
#include "platform/render/model_library.hpp"

namespace game {

void registerGameModels() {
    using platform::ModelLibrary;
    using R = RoosterModel;
    ModelLibrary::add("Rooster", R::rooster);
    ModelLibrary::add("RoosterCap", R::cap);
    ModelLibrary::add("RoosterHelmet", R::helmet);
    ModelLibrary::add("RoosterHelmetWithHairs", R::helmetWithHairs);
    ModelLibrary::add("RoosterShirt", R::shirt);
    // The shoe and ring builders need a side, so a lambda fixes it and leaves a callable without
    // arguments like the others; true is the right leg, at positive x.
    ModelLibrary::add("RoosterMughalShoeRight", [] { return R::mughalShoe(true); });
    ModelLibrary::add("RoosterMughalShoeLeft", [] { return R::mughalShoe(false); });
    ModelLibrary::add("RoosterCasualShoeRight", [] { return R::casualShoe(true); });
    ModelLibrary::add("RoosterCasualShoeLeft", [] { return R::casualShoe(false); });
    ModelLibrary::add("RoosterFootRingRight", [] { return R::footRing(true); });
    ModelLibrary::add("RoosterFootRingLeft", [] { return R::footRing(false); });
    ModelLibrary::add("RoosterRedHaar", R::redHaar);
    ModelLibrary::add("RoosterJewellery", R::jewellery);
    ModelLibrary::add("Car", CityModels::car);
    ModelLibrary::add("MoneyBox", CityModels::moneyBox);
    ModelLibrary::add("Dollar", CityModels::dollar);
    ModelLibrary::add("Coin", CityModels::coin);
    ModelLibrary::add("FightRing", ArenaModel::ring);
    ModelLibrary::add("HitBurst", ArenaModel::hitBurst);
}

}  // namespace game
