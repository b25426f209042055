// The match page PAGE_VOLTIAD_MATCH (55): the play, ranking and certificate cards of one match, the
// tries left as lives, and the draw of the next map number from the numbers played on this device.
// Play opens the play screen (56) with the drawn map and the store of played numbers, which that
// screen writes. Work that ends after the page was destroyed touches nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "competition/api/CompetitionModels.h"
#include "competition/match/VoltiadRandomNumber.h"
#include "competition/widgets/VoltiadWidgets.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace Voltiad {

// Whether the learner has no try left: the match is done, or the used tries reach the granted ones
// (3 when the server grants none or -1).
bool NoTryLeft(const VoltiadMatchData& match, const VoltiadMatchProgress& progress);

class MatchCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<::DesignSystem::CustomButton> btn_card;
  engine::Ref<engine::GameObject> gmo_completeIcon, gmo_incompleteIcon;
  std::vector<engine::Ref<engine::GameObject>> iconGroup;
  engine::Ref<VoltiadLifeContainer> lifeContainer;
  std::function<void()> OnClickCard;

  void Awake() override;
  void SetCardStatus(bool isComplete);
  void SetIcon(int iconId);
  void SetCardAttempts(int chances, int attempts);
  void Fields(engine::FieldVisitor& v) override;
};

class Page_VoltiadMatch : public KIVO::Frame {
 public:
  engine::Ref<MatchCard> playCard, rankingCard, certificationCard;
  engine::Ref<KIVO::Typography> txt_title, txt_cardTitle;
  engine::Ref<::DesignSystem::CustomButton> btn_back;
  std::function<void()> OnClickBack;

  void Initialize() override;
  void SetTitle(const std::string& key);
  void SetContentCards(const std::string& type, bool done, const VoltiadMatchProgress& progress);
  void SetCertificationCard(bool hasRecord);
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_VoltiadMatch : public KIVO::Controller {
 public:
  static constexpr double PROGRESS_TIMEOUT_MS = 7000;  // frame time

  VoltiadMatchData recordData;
  std::shared_ptr<Common::VoltiadMatch> match;
  int competitionId = -1;
  std::shared_ptr<VoltiadRandomNumberByLevel> techRandomByLevel;
  int randomMapNumber = 0;
  bool hasRecord = false;
  bool filled = false;  // the last load filled the page
  bool canDraw = false; // the fill found the played numbers of this competition

  Page_VoltiadMatch* page_VoltiadMatch() const { return page_.Get(); }
  Model_VoltiadMatch* model_VoltiadMatch() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadMatch*>(frame); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = dynamic_cast<Model_VoltiadMatch*>(model); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  engine::Task<> CheckData(bool isRefresh);
  engine::Task<> LoadData();
  void FillPage();
  // The played numbers of this competition and match type, re-read from the preference; none
  // outside competitions 1-3.
  std::vector<int>* GetMatchRandomGeneratedNumbersList();
  void OnClickPlay();
  void OnClickOk();
  void OnClickRanking();
  void OnClickCertification();
  void OnClickBack();

 private:
  int MapCount() const;
  void OpenPlay(std::shared_ptr<Common::VoltiadTaskGroup> map, bool surveyFlag);

  engine::Ref<Page_VoltiadMatch> page_;
  engine::Ref<Model_VoltiadMatch> model_;
};

}  // namespace Voltiad
