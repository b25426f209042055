// The controller of the hamburger ranking board. Each opening starts empty, shows the loader, reads
// the records and the medal atlas side by side, and builds the top 50 rows (medals on ranks 1 to 3)
// once both have ended, then the learner's own standing; back closes the board. The board is opened
// from the hamburger lobby with no arguments.
#pragma once

#include <memory>

#include "app/framework/Controller.h"
#include "games/hamburger/HamburgerRecordData.h"
#include "games/hamburger/Model_HamburgerRankingBoard.h"
#include "games/hamburger/Page_HamburgerRankingBoard.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace KIVO {

class Controller_HamburgerRankingBoard : public Controller {
 public:
  static constexpr const char* RECORD_PREFAB = "Prefabs/Hamburger/HamburgerRecord";
  static constexpr int MAX_RANKING = 50;

  std::shared_ptr<engine::Template> recordPrefab;

  Page_HamburgerRankingBoard* page_HamburgerRankingBoard() const {
    return dynamic_cast<Page_HamburgerRankingBoard*>(GetFrame());
  }
  Model_HamburgerRankingBoard* model_HamburgerRankingBoard() const {
    return dynamic_cast<Model_HamburgerRankingBoard*>(GetModel());
  }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  engine::Task<> LoadAndCreatRecord();
  engine::Task<> CreateRecords();
  void CreateRecord(const HamburgerRecordData& data, int rank);

  // The own row's nickname: nickname(Top 1.25 %) for position 3 of 240.
  static std::string OwnStanding(const std::string& nickname, int position, int count);

 private:
  engine::Task<> medalLoad_;
  int opening_ = 0;
};

}  // namespace KIVO
