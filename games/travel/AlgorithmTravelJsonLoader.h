// Reads the two content files of the algorithm travel game: the rounds ("JsonFiles/Map", key "Rounds")
// and the tutorial steps ("JsonFiles/Tutorial", key "Tutorials"). A file that is missing, malformed or
// holds a round that cannot be played fails the whole load: the reason is logged and the task fails
// with AlgorithmTravelDataError. The loader keeps each parsed top-level array, so a second load by the
// same loader reads no text again.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "games/travel/AlgorithmTravelData.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class AlgorithmTravelDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AlgorithmTravelJsonLoader {
 public:
  static constexpr const char* MAP_ADDRESS = "JsonFiles/Map";
  static constexpr const char* TUTORIAL_ADDRESS = "JsonFiles/Tutorial";
  static constexpr int32_t MAX_BLOCK_LIMIT = 12;

  AlgorithmTravelJsonLoader();
  ~AlgorithmTravelJsonLoader();

  engine::Task<std::vector<AlgorithmTravelMapData>> LoadAlgorithmTravelGameMapData();
  engine::Task<std::map<int32_t, std::vector<AlgorithmTravelTutorial>>> LoadAlgorithmTravelGameTutorialData();

  // One round object; index is only for the messages.
  static AlgorithmTravelMapData ConvertMapData(const nlohmann::json& round, int index = 0);
  static std::vector<std::string> JsonArrayToStringArray(const nlohmann::json& array);
  static Position2D JsonPositionToPosition(const nlohmann::json& position);
  static std::vector<GameEnum::CODE> GetActiveCodeList(const nlohmann::json& activeCode);
  static void ConvertTutorialData(const nlohmann::json& entry, int32_t& round, std::vector<AlgorithmTravelTutorial>& steps);

  // The parsed "Rounds" and "Tutorials" arrays, once read.
  std::shared_ptr<nlohmann::json> allMapDataByRound;
  std::shared_ptr<nlohmann::json> allTutorialDataByRound;

 private:
  static engine::Task<std::shared_ptr<nlohmann::json>> LoadArray(std::string address, std::string key);
};

}  // namespace KIVO
