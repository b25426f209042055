// The competition hub PAGE_VOLTIAD_MAIN (three competitions and the guide), the guide popup
// POPUP_VOLTIAD_GUIDE and the match list PAGE_VOLTIAD_CONTENT with its cards, the enter routing by
// match type and participation, the entry-code popup and the sign-in prompt. Work that ends after its
// page was destroyed touches nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "competition/api/CompetitionModels.h"
#include "competition/hub/VoltiadMatchCard.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/canvas/Layout.h"

namespace Voltiad {

// Only holds references and callback slots. The slots are empty until something assigns them, so
// they must be set before a press can have an effect.
class Page_VoltiadMain : public KIVO::Frame {
 public:
  engine::Ref<::DesignSystem::CustomButton> btn_back, btn_voltiadGuide, btn_primary_fc1, btn_secondary_fc1,
      btn_online_fc1;
  std::function<void()> OnClickBack, OnClickVoltiadGuide;
  // The argument is a zero-based position in the competition list, so competition 1 is opened with
  // 0.
  std::function<void(int)> OnClickFc1;

  void Initialize() override;
  void FitSizeButton();
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_VoltiadMain : public KIVO::Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_voltiad";

  Page_VoltiadMain* page_VoltiadMain() const { return page_.Get(); }
  Model_VoltiadMain* model_VoltiadMain() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  // The cast yields null for a frame of another type, so page_VoltiadMain() can return null and
  // callers must check it.
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadMain*>(frame); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = dynamic_cast<Model_VoltiadMain*>(model); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  void LoadMatchData();
  // Position 0 is primary, 1 secondary and 2 online. The list page receives index + 1 as the
  // competition id, then the match group. When the competitions could not be loaded, nothing
  // opens.
  void OnClickFc1(int index);
  void OnClickVoltiadGuide();
  void OnClickBack();

 private:
  engine::Ref<Page_VoltiadMain> page_;
  engine::Ref<Model_VoltiadMain> model_;
};

class Popup_VoltiadGuide : public KIVO::Frame {
 public:
  engine::Ref<::DesignSystem::CustomButton> btn_close;
  std::function<void()> OnClickClose;

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
};

// Opening and closing do no work here, so whatever this controller sets up belongs in Initialize.
class Controller_VoltiadGuide : public KIVO::Controller {
 public:
  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
};

class Page_VoltiadContent : public KIVO::Frame {
 public:
  // Right padding of horizontalLayoutGroup once the circuit card is hidden, as in the online list.
  static constexpr int HIDDEN_CIRCUIT_PADDING = 132;

  // The training card is parented to the first transform, the other matches to the second.
  engine::Ref<engine::Transform> tr_trainingMatch, tr_matches;
  engine::Ref<KIVO::Typography> txt_title;
  engine::Ref<::DesignSystem::CustomButton> btn_back, btn_circuit;
  engine::Ref<engine::GameObject> gmo_loader;
  engine::Ref<engine::HorizontalLayoutGroup> horizontalLayoutGroup;
  std::function<void()> OnClickBack, OnClickCircuit;

  engine::Transform* Tr_traingMatch() const { return tr_trainingMatch.Get(); }
  engine::Transform* Tr_matches() const { return tr_matches.Get(); }

  void Initialize() override;
  void SetTitle(int competitionId);
  void HideCircuitCard();
  void SetLoader(bool active);
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_VoltiadContent : public KIVO::Controller {
 public:
  // Runs parallel to matchIds: matchIds[i] is the id of the match shown by matchCards[i]. Add to
  // or clear both together, or lookups by id return the wrong card.
  std::vector<engine::Ref<VoltiadMatchCard>> matchCards;
  std::vector<int> matchIds;
  int competitionId = 0;
  // Shared with the hub's model rather than copied. The match page is handed entries of this same
  // group.
  std::shared_ptr<Common::VoltiadMatchGroup> matchContent;

  Page_VoltiadContent* page_VoltiadContent() const { return page_.Get(); }
  Model_VoltiadContent* model_VoltiadContent() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadContent*>(frame); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = dynamic_cast<Model_VoltiadContent*>(model); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  void LoadData(int id);
  // Suspends while the matches load, and the page may be closed meanwhile. After resuming, it must
  // find the page still alive before creating cards.
  engine::Task<> CreateMatchCards();
  void OnClickBack();
  void OnClickCircuit();

 private:
  // parent is a reference to a pointer, so the call can also choose the transform the card goes
  // under.
  std::function<void()> CreateOnClickEnterHandler(const engine::Args& args, const VoltiadMatchData& match,
                                                  engine::Transform*& parent);
  // Takes its arguments by value because a coroutine keeps copies of them in its frame, while
  // references could dangle after the first suspension.
  engine::Task<> RouteParticipation(engine::Args args, VoltiadMatchData match);
  void OpenEnterGameCodePopup(engine::Args args, VoltiadMatchData match, bool isFinal);
  static void OpenSignInPopup();

  engine::Ref<Page_VoltiadContent> page_;
  engine::Ref<Model_VoltiadContent> model_;
};

}  // namespace Voltiad
