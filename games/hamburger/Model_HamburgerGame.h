// The model of the hamburger game screen, as far as the rules need it: the combo colour tables with
// their interpolation, and the own record store (the stored best score, read when the screen is
// created, and the write of a new best to "hamburgerRecords"). The game screen adds its templates.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "app/ads/AdMob.h"
#include "app/framework/Model.h"
#include "games/hamburger/HamburgerIngredientType.h"
#include "games/hamburger/HamburgerRecordData.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace KIVO {

// The hamburger game's interstitial placement; its id is the app configuration's.
class HamburgerTimeOverAd : public AdUnit {
 public:
  std::string GetAdId() const override;
};

class Model_HamburgerGame : public Model {
 public:
  // Channels in 0 to 255.
  std::array<engine::Color, 5> outerColors = {
      engine::Color(127, 127, 130, 255), engine::Color(139, 111, 111, 255), engine::Color(147, 103, 103, 255),
      engine::Color(141, 80, 80, 255), engine::Color(141, 47, 47, 255)};
  std::array<engine::Color, 5> innerColors = {
      engine::Color(167, 169, 172, 255), engine::Color(205, 175, 175, 255), engine::Color(231, 146, 146, 255),
      engine::Color(234, 112, 112, 255), engine::Color(237, 72, 72, 255)};

  float userScore = 0;  // the stored best score, 0 until read

  // The burger piece templates in load order; the last one is the order machine's top bread.
  static constexpr std::array<const char*, 8> INGREDIENT_ADDRESSES = {
      "Prefabs/Hamburger/Ingredient_BreadTop", "Prefabs/Hamburger/Ingredient_BreadBottom",
      "Prefabs/Hamburger/Ingredient_Patty",    "Prefabs/Hamburger/Ingredient_Cheese",
      "Prefabs/Hamburger/Ingredient_Lettuce",  "Prefabs/Hamburger/Ingredient_Onion",
      "Prefabs/Hamburger/Ingredient_Tomato",   "Prefabs/Hamburger/Ingredient_BreadTopOrder"};

  std::map<HAMBURGER_INGREDIENT_TYPE, std::shared_ptr<engine::Template>> Ingredients;
  std::shared_ptr<engine::Template> breadTopOrderIngredient;
  std::unique_ptr<AdMobInterstitial> adMobInterstitial;

  void Initialize() override;
  void OnDestroy() override;

  bool IsIngredientLoaded() const { return isIngredientLoaded_; }
  // Loads the eight templates one after another; a failed load ends it with the error logged.
  engine::Task<> LoadIngredients();
  std::shared_ptr<engine::Template> GetIngredient(HAMBURGER_INGREDIENT_TYPE type) const;
  std::shared_ptr<engine::Template> GetBreadTopOrderIngredient() const { return breadTopOrderIngredient; }
  void InitializeAdMob();
  // Ends the template loads of a page that is going away.
  void CancelLoads() { alive_ = std::make_shared<bool>(false); }

  // The combo colour at ratio = combo / 10, with channels in 0 to 1.
  engine::Color GetOuterColor(float ratio) const { return ColorOf(outerColors, ratio); }
  engine::Color GetInnerColor(float ratio) const { return ColorOf(innerColors, ratio); }
  // Each channel (min + (max - min) * t) / 255, with t clamped to 0 to 1.
  static engine::Color GetLerpedColor(engine::Color minColor, engine::Color maxColor, float ratio);

  // Reads the current user's record; once it has been read (or found missing) the best is known.
  void LoadScore();
  // Writes score as the new best unless the stored best is higher. While the best is not known the
  // record is read first, and nothing is written when that read fails.
  engine::Task<> SaveScoreToServer(int score);
  bool IsScoreLoaded() const { return isScoreLoaded_; }
  // The read of LoadScore, for the screen and tests that wait on it.
  engine::Task<> scoreLoad;

 private:
  static engine::Color ColorOf(const std::array<engine::Color, 5>& colors, float ratio);
  engine::Task<> LoadScoreAsync();

  bool isScoreLoaded_ = false;
  bool isIngredientLoaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace KIVO
