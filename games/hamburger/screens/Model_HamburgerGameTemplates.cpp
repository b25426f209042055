// The game screen's part of Model_HamburgerGame: the burger piece templates and the ad wrapper.
#include "app/network/AppConfig.h"
#include "app/resources/ResourceManager.h"
#include "games/hamburger/Model_HamburgerGame.h"
#include "platform/core/log/Log.h"

namespace KIVO {

// Reads the current configuration on each call instead of keeping a copy.
std::string HamburgerTimeOverAd::GetAdId() const { return AppConfig::Current()->hamburgerTimeOverAdId; }

// LoadIngredients is not awaited, so this can return before the pieces are there. Check
// isIngredientLoaded_ before relying on them.
void Model_HamburgerGame::Initialize() {
  InitializeAdMob();
  LoadIngredients().Forget();
  LoadScore();
}

void Model_HamburgerGame::OnDestroy() { CancelLoads(); }

void Model_HamburgerGame::InitializeAdMob() {
  adMobInterstitial = std::make_unique<AdMobInterstitial>(std::make_shared<HamburgerTimeOverAd>());
  adMobInterstitial->LoadInterstitialAd();
}

engine::Task<> Model_HamburgerGame::LoadIngredients() {
  // The coroutine keeps its own share of the flag, which stays readable even if the model is
  // destroyed during a wait.
  std::shared_ptr<bool> alive = alive_;
  // The first seven are the types in the order of the addresses; the eighth the order's top bread.
  constexpr HAMBURGER_INGREDIENT_TYPE TYPES[7] = {
      HAMBURGER_INGREDIENT_TYPE::BREAD_TOP, HAMBURGER_INGREDIENT_TYPE::BREAD_BOTTOM, HAMBURGER_INGREDIENT_TYPE::PATTY,
      HAMBURGER_INGREDIENT_TYPE::CHEESE,    HAMBURGER_INGREDIENT_TYPE::LETTUCE,      HAMBURGER_INGREDIENT_TYPE::ONION,
      HAMBURGER_INGREDIENT_TYPE::TOMATO};
  for (size_t i = 0; i < INGREDIENT_ADDRESSES.size(); ++i) {
    engine::Task<std::shared_ptr<engine::Template>> load =
        ResourceManager::Instance()->LoadAssetAsync<engine::Template>(INGREDIENT_ADDRESSES[i]);
    std::shared_ptr<engine::Template> piece;
    try {
      piece = co_await load;
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Hamburger piece template ") + INGREDIENT_ADDRESSES[i] + ": " + e.what());
      // One failure ends the whole load: pieces stored so far stay in the map, but
      // isIngredientLoaded_ is not set.
      co_return;
    }
    // Must come after the wait and before any member is touched, as the model may be gone by now.
    if (!*alive) co_return;
    if (!piece) {
      engine::Log::Error(std::string("Hamburger piece template ") + INGREDIENT_ADDRESSES[i] + " did not load");
      co_return;
    }
    // Index 2 stores the patty under its type; index 7 has no entry in TYPES and goes to
    // breadTopOrderIngredient.
    if (i < 7)
      Ingredients[TYPES[i]] = piece;
    else
      breadTopOrderIngredient = piece;
  }
  isIngredientLoaded_ = true;
}

// Uses find rather than the index operator, so asking for an absent type returns null without
// adding an empty entry.
std::shared_ptr<engine::Template> Model_HamburgerGame::GetIngredient(HAMBURGER_INGREDIENT_TYPE type) const {
  auto it = Ingredients.find(type);
  return it == Ingredients.end() ? nullptr : it->second;
}

}  // namespace KIVO
