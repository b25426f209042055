// The ranking board PAGE_VOLTIAD_RANKING_BOARD (57, [VoltiadMatchData]): the best 100 records of a
// match in the server's order with medals on rows 1-3, and the learner's own row with rank, time and
// top percentage. One loading task under the overlay reads the ranks, the own record and the medals
// and builds the rows; a load that ends after the page was destroyed builds nothing. Names are shown
// as plain text. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "competition/api/CompetitionModels.h"
#include "games/hamburger/HamburgerRecord.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace Voltiad {

class Page_VoltiadRankingBoard : public KIVO::Frame {
 public:
  engine::Ref<engine::Transform> tr_rankingBoard;
  engine::Ref<::DesignSystem::CustomButton> btn_back;
  engine::Ref<KIVO::HamburgerRecord> myRecord;
  std::function<void()> OnClickBack;

  engine::Transform* tr_RankingBoard() const { return tr_rankingBoard.Get(); }
  KIVO::HamburgerRecord* MyRecord() const { return myRecord.Get(); }

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_VoltiadRankingBoard : public KIVO::Controller {
 public:
  static constexpr const char* RECORD_TEMPLATE = "Prefabs/Hamburger/HamburgerRecord";
  static constexpr int MAX_ROWS = 100;

  std::shared_ptr<engine::Template> recordTemplate;
  VoltiadMatchData matchData;

  Page_VoltiadRankingBoard* page_VoltiadRankingBoard() const { return page_.Get(); }
  Model_VoltiadRankingBoard* model_VoltiadRankingBoard() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadRankingBoard*>(frame); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = dynamic_cast<Model_VoltiadRankingBoard*>(model); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  engine::Task<> LoadData();
  engine::Task<> ShowRecords();
  void CreateRecordList();
  void SetMyRecord();
  // "HH:MM:SS.hh" of whole hours, minutes, seconds and hundredths, each cut, not rounded.
  static std::string ConvertScoreToTime(float seconds);
  void OnClickBack();

 private:
  engine::Ref<Page_VoltiadRankingBoard> page_;
  engine::Ref<Model_VoltiadRankingBoard> model_;
};

}  // namespace Voltiad
