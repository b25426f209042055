// The request operations of the competition's seven screen models. Every call sends the bearer token:
// the model's copy taken at Initialize where the model keeps one, else UserManager.UserToken at the
// call. An operation whose reply lacks a member it reads (above all the failure object) ends with an
// error, unless its comment says it catches errors. The lists are appended to, never emptied first.
// The screens add the models' other members. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/VoltiadMatchData.h"
#include "app/framework/Model.h"
#include "competition/common/CompetitionIds.h"
#include "competition/common/UserInfoStep.h"
#include "competition/map/VoltiadMatchAssets.h"
#include "games/hamburger/HamburgerRecordData.h"
#include "games/hamburger/Model_HamburgerRankingBoard.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace Voltiad {

using Json = nlohmann::ordered_json;

class Model_VoltiadMain : public KIVO::Model {
 public:
  static constexpr const char* COMPETITIONS_PATH = "/user/competitions";
  static constexpr const char* PRIMARY_GROUP = "Voltiad/MatchGroup/asset_voltiadMatchGroup_matches_primary";
  static constexpr const char* SECONDARY_GROUP = "Voltiad/MatchGroup/asset_voltiadMatchGroup_matches_secondary";
  static constexpr const char* ONLINE_GROUP = "Voltiad/MatchGroup/asset_voltiadMatchGroup_matches_primary_online";
  std::vector<Common::VoltiadCompetition> voltiadCompetition;
  std::shared_ptr<Common::VoltiadMatchGroup> matchContentPrimary, matchContentSecondary, matchContentOnline;

  const std::shared_ptr<Common::VoltiadMatchGroup>& MatchContentPrimary() const { return matchContentPrimary; }
  const std::shared_ptr<Common::VoltiadMatchGroup>& MatchContentSecondary() const { return matchContentSecondary; }
  const std::shared_ptr<Common::VoltiadMatchGroup>& MatchContentOnline() const { return matchContentOnline; }

  void Initialize() override {}
  engine::Task<> LoadMatches();
  // The three match groups, one after the other.
  engine::Task<> GetMatchGroup();
};

// What the participation check found; an error is told apart from its two answers.
enum class Participation { Registered, MustRegister, Failed };

class Model_VoltiadContent : public KIVO::Model {
 public:
  static constexpr double PARTICIPATION_TIMEOUT_MS = 5000;  // frame time
  static constexpr const char* CARD_TEMPLATE = "Assets/Prefabs/Voltiad/VoltiadMatchCard";
  static constexpr const char* CIRCUIT_IMAGE = "Assets/Images/Voltiad/img_voltiad_circuit";
  std::shared_ptr<engine::Sprite> circuitSprite;
  std::shared_ptr<engine::Template> voltiadCard;
  std::vector<VoltiadMatchData> VoltiadMatches;
  bool matchesLoaded = false;  // the list request has ended with a list

  const std::shared_ptr<engine::Sprite>& CircuitSprite() const { return circuitSprite; }
  const std::shared_ptr<engine::Template>& VoltiadCard() const { return voltiadCard; }
  bool IsVoltiadContentLoaded() const { return voltiadCard != nullptr && matchesLoaded; }

  void Initialize() override {}
  engine::Task<> LoadMatches(int competitionId);
  engine::Task<> LoadCardTemplate();
  engine::Task<> LoadCircuitImage();
  // A training match answers Registered at once, without a request. A time-out (5 s of frame time),
  // the failure object or a reply without "success" give Failed.
  engine::Task<Participation> LoadMatchProgress(int matchId, std::string matchType);
};

class Model_VoltiadMatch : public KIVO::Model {
 public:
  std::string userToken;
  VoltiadMatchProgress progressData;
  bool isFirst = false;

  void Initialize() override;
  engine::Task<> LoadMatchProgress(int matchId);
  // Whether a record exists (status 200 or 304 and a non-null record id); sets isFirst to whether
  // the record's whole seconds are 0.
  engine::Task<bool> GetMatchRecord(int matchId);
};

class Model_VoltiadSimulation : public KIVO::Model {
 public:
  int recordId = 0;
  bool patchSucceeded = false;  // the last PATCH's reply said "success"

  void Initialize() override {}
  // Whether the learner has no record yet; catches every error (logged) as false.
  engine::Task<bool> CheckMatchRecordNull(int matchId);
  // Opens a run record on the map's mission; true when the server gave its id.
  engine::Task<bool> PostMatchRecord(int matchId, int missionId);
  // Closes the opened record with the elapsed seconds; catches every error (logged) and tells the
  // outcome in patchSucceeded.
  engine::Task<> PatchMatchRecord(int matchId, int missionId, float record);
};

class Model_VoltiadRankingBoard : public KIVO::Model {
 public:
  std::string userToken;
  using MEDAL_TYPE = KIVO::Model_HamburgerRankingBoard::MEDAL_TYPE;
  static constexpr const char* MEDAL_ATLAS = "Images/Hamburger";

  std::vector<KIVO::HamburgerRecordData> recordDatas;
  Json myRecordData;
  bool myRecordLoaded = false;  // myRecordData holds a reply's "data"
  std::map<MEDAL_TYPE, std::shared_ptr<engine::Sprite>> medalSprites;

  void Initialize() override;
  engine::Task<> LoadMyRecord(int matchId);
  engine::Task<> LoadRecords(int matchId);
  // The three medals of the atlas (cached); a medal already there is kept.
  engine::Task<> LoadMedalSprite();
  // The medal of MEDAL_TYPE index (0 gold, 1 silver, 2 bronze); none for any other.
  std::shared_ptr<engine::Sprite> GetMedalSprite(int index) const;
};

class Model_VoltiadCertification : public KIVO::Model {
 public:
  std::optional<Json> MyRecordData;

  void Initialize() override {}
  // "school" for the school matches 2 and 6, "qualifying" for every other.
  static std::string CertificateKind(int matchId);
  engine::Task<> LoadMyRecord(int matchId);
};

class Model_VoltiadUserInfo : public KIVO::Model {
 public:
  Voltiad::PersonalUser PersonalUser;
  std::vector<UserInfoStep> CurrentStep;
  UserInfoStep NationSelectionStep, NameSchoolStep, IcNoStateStep;

  // Builds the three steps with the texts of the current language.
  void Initialize() override;
  // Registers for match 16; the status of the reply (201 registered; any other is logged as
  // "code : message" and returned).
  engine::Task<int> PostQualifyingUserInfo(int matchId);
  // Registers for every other match.
  engine::Task<int> PostSchoolUserInfo(int matchId);
  // The route by match: qualifying for 16, school otherwise.
  engine::Task<int> PostUserInfo(int matchId);

 private:
  engine::Task<int> Post(std::string path);
};

}  // namespace Voltiad
