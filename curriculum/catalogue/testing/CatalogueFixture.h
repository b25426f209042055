// Shared by the catalogue tests: the shipped assets with a fixture catalogue in place of the shipped
// one, fixture unit files of chosen page counts, a signed-in learner "42" on a local document store,
// and writers of that learner's completion document.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "curriculum/catalogue/progress/CurriculumCatalogue.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/DocumentDatabase.h"

namespace Curriculum::testing {

namespace cloud = engine::cloud;
using nlohmann::json;

// "alpha": a7 (7 pages), b2 (2 pages); "beta": b2 again, e0 (no pages); the collection: a7, c3 (3 pages)
// and "ghost", which has no data file.
inline const char* FIXTURE_CATALOGUE = R"({"CurriculumData": [
  {"curriculum_title": "curriculum_title_first_steps", "curriculum_key": "alpha", "unit_list": [
    {"title": "unit_title_hello_led", "key": "a7", "image_url": "CurriculumDatas/Images/Units/first_steps_u01"},
    {"title": "unit_title_drive_the_car", "key": "b2", "image_url": "CurriculumDatas/Images/Units/moving_robot_u01"}]},
  {"curriculum_title": "curriculum_title_moving_robot", "curriculum_key": "beta", "unit_list": [
    {"title": "unit_title_drive_the_car", "key": "b2", "image_url": "x/moving_robot_u01"},
    {"title": "unit_title_hello_led", "key": "e0", "image_url": "x/first_steps_u01"}]},
  {"curriculum_title": "curriculum_title_unit_collection", "curriculum_key": "Kivo_UnitCollection", "unit_list": [
    {"title": "unit_title_hello_led", "key": "a7", "image_url": "x/first_steps_u01"},
    {"title": "unit_title_hello_led", "key": "c3", "image_url": "x/first_steps_u01"},
    {"title": "unit_title_hello_led", "key": "ghost", "image_url": "x/first_steps_u01"}]}]})";

inline const std::map<std::string, int> FIXTURE_PAGES = {{"a7", 7}, {"b2", 2}, {"e0", 0}, {"c3", 3}};

class CatalogueWorld : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    storeDir = std::filesystem::temp_directory_path() / ("kivo-catalogue-" + std::to_string(::getpid()));
    std::filesystem::remove_all(storeDir);
  }
  void TearDown() override {
    cloud::Cloud::ClearInjections();
    ScreenWorld::TearDown();
    std::filesystem::remove_all(storeDir);
  }
  // The fixture catalogue and units in the asset copy, the store and the learner; then Start.
  void StartWithFixture(bool withCanvas = true) {
    assets.Write("JsonFiles/CurriculumData.json", FIXTURE_CATALOGUE);
    json catalogue = json::parse(std::ifstream(assets.dir() / "assets" / "catalogue.json"));
    for (const auto& [key, pages] : FIXTURE_PAGES) {
      json templates = json::array();
      for (int i = 0; i < pages; ++i) templates.push_back({{"template_key", "unit_title"}});
      assets.Write("JsonFiles/CurriculumUnits/" + key + ".json", json({{"CurriculumTemplateData", templates}}).dump());
      catalogue["assets"].push_back({{"address", std::string(Catalogue::UNIT_DATA_PREFIX) + key},
                                     {"type", "TextAsset"},
                                     {"file", "JsonFiles/CurriculumUnits/" + key + ".json"}});
    }
    assets.Write("catalogue.json", catalogue.dump());
    Start(withCanvas);
    SignIn();
  }
  void SignIn() {
    ASSERT_TRUE(cloud::Cloud::OpenStore(storeDir / "cloud.db"));
    auto check = cloud::Cloud::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Until([&] { return check.IsCompleted(); }));
    Data::User::User user;
    user.uid = "42";
    KIVO::UserManager::Instance()->SetCurrentUser(user);
  }
  // Replaces the learner's completion document.
  void WriteCompletion(const cloud::ValueMap& fields) {
    auto set = cloud::DocumentDatabase::DefaultInstance()
                   ->Collection(Catalogue::COMPLETE_STATUS_COLLECTION)
                   .Document("42")
                   .SetAsync(fields);
    ASSERT_TRUE(Until([&] { return set.IsCompleted(); }));
    ASSERT_FALSE(set.IsFaulted());
  }
  static cloud::Value Pages(std::vector<bool> pages) {
    return cloud::FromJson(json(pages));
  }
  int LinesWith(const std::string& part) const {
    int n = 0;
    for (const std::string& line : log.Texts())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }
  std::filesystem::path storeDir;
};

}  // namespace Curriculum::testing
