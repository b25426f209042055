// The model of the app-start page. It holds no state: it reads the app status and loads the
// language pack.
#pragma once

#include <string>

#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Model_AppStart : public Model {
 public:
  static constexpr const char* APP_STATUS_ADDRESS = "Data/Global/asset_appStatus";
  static constexpr const char* LANGUAGE_PACK_ADDRESS = "Data/Common/LanguagePack";
  // The language the learner chose on the title page or in the settings.
  static constexpr const char* LANGUAGE_CODE_KEY = "LanguageCode";

  void Initialize() override {}
  // The app status's isActivated, loaded directly from the asset store; fails when it cannot be read.
  engine::Task<bool> IsAppActivated();
  // The language pack into the localisation table; a missing or failing pack is logged and start-up
  // goes on with the texts the app carries.
  engine::Task<> LoadLanguagePack();
  // Imports the CSV text (',' separated, replacing entries), makes the stored language current (a
  // signed-in learner never sees the title page that also applies it) and re-localises every text.
  void Localize(const std::string& csv);
};

}  // namespace KIVO
