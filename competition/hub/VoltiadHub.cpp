/*
 * Leads the player from the competition hub through the match list to a match. The hub loads the
 * competitions and their content groups, and a press hands one competition id with its group to
 * the list page. That page loads its matches, the card template and the circuit picture, then
 * builds a card per match whose enter button opens the match, the registration, a code popup or a
 * sign-in popup. Controllers put their handlers into their page's callbacks in Initialize. Loads
 * can outlast a closed page, so the coroutines check their own reference after each wait.
 */
#include "competition/hub/VoltiadHub.h"

#include <fmt/format.h>

#include "app/cloud/AnalyticsManager.h"
#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/tasks/Waits.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::UIManager;
using KIVO::UtilMethod;
using LOADING_TYPE = KIVO::Enum::LOADING_TYPE;

std::string Localized(const char* key) { return UtilMethod::GetLocalizedText(key); }

// Text of white space only must be caught first, because substr with npos as its start would
// throw. Once a first character is found, a last one exists too; " ab " gives first 1, last 2 and
// a length of 2.
std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Opens the match behind the NILO loading overlay; the caller doesn't wait for it to finish.
void OpenMatchPage(const engine::Args& args) {
  UIManager::Instance()->OpenPageWithLoadingAsync(LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_MATCH, args).Forget();
}

void OpenUserInfoPage(const engine::Args& args) {
  UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_USER_INFO, args).Forget();
}

}  // namespace

// ---- hub ----

void Page_VoltiadMain::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadMain::OnClickBack);
  KIVO::BindClick(btn_voltiadGuide.Get(), this, &Page_VoltiadMain::OnClickVoltiadGuide);
  engine::Ref<Page_VoltiadMain> self(this);
  // The number is a position in the model's competition list, not a competition id; the
  // controller's OnClickFc1 turns one into the other.
  const std::pair<::DesignSystem::CustomButton*, int> buttons[] = {
      {btn_primary_fc1.Get(), 0}, {btn_secondary_fc1.Get(), 1}, {btn_online_fc1.Get(), 2}};
  for (auto [button, index] : buttons)
    if (button)
      button->onClick.AddListener([self, index] {
        // The callback is filled in by the controller, and calling an empty std::function would
        // throw, so it is tested together with the page.
        if (self && self->OnClickFc1) self->OnClickFc1(index);
      });
}

void Page_VoltiadMain::FitSizeButton() {
  if (btn_voltiadGuide) btn_voltiadGuide->FitSize();
}

void Page_VoltiadMain::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_voltiadGuide", btn_voltiadGuide);
  v.Field("btn_primary_fc1", btn_primary_fc1);
  v.Field("btn_secondary_fc1", btn_secondary_fc1);
  v.Field("btn_online_fc1", btn_online_fc1);
}

void Controller_VoltiadMain::Initialize() {
  Page_VoltiadMain* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_VoltiadMain> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickVoltiadGuide = [self] {
    if (self) self->OnClickVoltiadGuide();
  };
  page->OnClickFc1 = [self](int index) {
    if (self) self->OnClickFc1(index);
  };
}

void Controller_VoltiadMain::OnOpen(const engine::Args&) {
  LoadMatchData();
  KIVO::AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT);
}

void Controller_VoltiadMain::OnRefresh() {
  if (Page_VoltiadMain* page = page_.Get()) page->FitSizeButton();
}

void Controller_VoltiadMain::LoadMatchData() {
  Model_VoltiadMain* model = model_.Get();
  if (!model) return;
  // Joined into one task, so a single loading covers both, and the hub isn't released with the
  // competitions there but the groups still missing.
  std::vector<engine::Task<>> loads{model->LoadMatches(), model->GetMatchGroup()};
  UIManager::Instance()->OpenLoading(engine::WhenAll(std::move(loads)), [] {}, nullptr);
}

void Controller_VoltiadMain::OnClickFc1(int index) {
  Model_VoltiadMain* model = model_.Get();
  // Covers a press while the list is still empty or shorter than the row of buttons: it does
  // nothing.
  if (!model || index < 0 || static_cast<size_t>(index) >= model->voltiadCompetition.size()) return;
  // The order of the loaded list decides what a button opens: the third button leads to the online
  // competition only if the third entry has id 3.
  int id = model->voltiadCompetition[static_cast<size_t>(index)].id;
  // Stays null for an unknown id or a group that didn't load. The list page still opens then, but
  // builds no cards.
  std::shared_ptr<Common::VoltiadMatchGroup> group;
  if (id == Common::CompetitionId::online) group = model->MatchContentOnline();
  else if (id == Common::CompetitionId::secondary) group = model->MatchContentSecondary();
  else if (id == Common::CompetitionId::primary) group = model->MatchContentPrimary();
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_CONTENT, {id, group})
      .Forget();
}

void Controller_VoltiadMain::OnClickVoltiadGuide() {
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_VOLTIAD_GUIDE, {}).Forget();
}

void Controller_VoltiadMain::OnClickBack() { UIManager::Instance()->CloseFrame(false); }

// ---- guide ----

void Popup_VoltiadGuide::Initialize() { KIVO::BindClick(btn_close.Get(), this, &Popup_VoltiadGuide::OnClickClose); }

void Popup_VoltiadGuide::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_close", btn_close);
}

void Controller_VoltiadGuide::Initialize() {
  // Closes the whole popup stack, not just the guide.
  if (auto* popup = dynamic_cast<Popup_VoltiadGuide*>(GetFrame()))
    popup->OnClickClose = [] { UIManager::Instance()->CloseAllPopups(); };
}

// ---- match list ----

void Page_VoltiadContent::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadContent::OnClickBack);
  KIVO::BindClick(btn_circuit.Get(), this, &Page_VoltiadContent::OnClickCircuit);
}

// Runs at opening and again on each refresh, so it sets the whole text from the id and never
// appends to the old one. An unknown id leaves the title as it is.
void Page_VoltiadContent::SetTitle(int competitionId) {
  if (!txt_title) return;
  if (competitionId == Common::CompetitionId::primary)
    txt_title->text = Trimmed(Localized("text_primary_school")) + " FC-1";
  else if (competitionId == Common::CompetitionId::secondary)
    txt_title->text = Trimmed(Localized("text_secondary_school")) + " FC-1";
  else if (competitionId == Common::CompetitionId::online)
    txt_title->text = Localized("text_primary_school_online_only_2");
}

// The padding belongs to a row without the circuit card, so the two changes go together.
void Page_VoltiadContent::HideCircuitCard() {
  if (btn_circuit) btn_circuit->gameObject()->SetActive(false);
  if (horizontalLayoutGroup) horizontalLayoutGroup->padding.right = HIDDEN_CIRCUIT_PADDING;
}

void Page_VoltiadContent::SetLoader(bool active) {
  if (gmo_loader) gmo_loader->SetActive(active);
}

void Page_VoltiadContent::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("tr_trainingMatch", tr_trainingMatch);
  v.Field("tr_matches", tr_matches);
  v.Field("txt_title", txt_title);
  v.Field("btn_back", btn_back);
  v.Field("btn_circuit", btn_circuit);
  v.Field("gmo_loader", gmo_loader);
  v.Field("horizontalLayoutGroup", horizontalLayoutGroup);
}

void Controller_VoltiadContent::Initialize() {
  Page_VoltiadContent* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_VoltiadContent> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickCircuit = [self] {
    if (self) self->OnClickCircuit();
  };
}

// Expects the id and the group in the order in which the hub's OnClickFc1 passes them. A missing
// id becomes 0, which matches no competition, and a missing group becomes null, which gives no
// cards.
void Controller_VoltiadContent::OnOpen(const engine::Args& objects) {
  competitionId = ArgOf<int>(objects, 0).value_or(0);
  matchContent = ArgOf<std::shared_ptr<Common::VoltiadMatchGroup>>(objects, 1).value_or(nullptr);
  Page_VoltiadContent* page = page_.Get();
  if (page) {
    page->SetTitle(competitionId);
    // The online competition is the one shown without a circuit card.
    if (competitionId == Common::CompetitionId::online) page->HideCircuitCard();
  }
  LoadData(competitionId);
}

void Controller_VoltiadContent::OnRefresh() {
  if (Page_VoltiadContent* page = page_.Get()) page->SetTitle(competitionId);
}

void Controller_VoltiadContent::LoadData(int id) {
  Model_VoltiadContent* model = model_.Get();
  if (!model) return;
  std::vector<engine::Task<>> loads{model->LoadMatches(id), model->LoadCardTemplate(), model->LoadCircuitImage()};
  engine::Ref<Controller_VoltiadContent> self(this);
  // The cards need both the matches and the template, so they are made only after the joined
  // loads. The page may have been closed by then, hence the check.
  UIManager::Instance()->OpenLoading(engine::WhenAll(std::move(loads)), [self] {
    if (self) self->CreateMatchCards().Forget();
  }, nullptr);
}

engine::Task<> Controller_VoltiadContent::CreateMatchCards() {
  engine::Ref<Controller_VoltiadContent> self(this);
  engine::Ref<Model_VoltiadContent> model = model_;
  // The wait also ends when the controller or the model has gone; otherwise it would keep polling
  // for a load that nobody finishes. The next check tells the two endings apart.
  engine::Task<> loaded = engine::WaitUntil([self, model] { return !self || !model || model->IsVoltiadContentLoaded(); });
  co_await loaded;
  if (!self || !model) co_return;
  TechCardCreatorFactory factory;
  const std::vector<VoltiadMatchData> matches = model->VoltiadMatches;
  for (size_t i = 0; i < matches.size(); ++i) {
    // Matches and group entries are paired by position, so both lists must keep the same order.
    // Four matches with three entries give three cards, and a null group gives none.
    if (!matchContent || i >= matchContent->matchGroup.size()) break;
    const VoltiadMatchData& match = matches[i];
    // The same arguments travel with the card to whichever page its button opens, the match page
    // or the registration.
    engine::Args args{match, matchContent->matchGroup[i], competitionId};
    std::unique_ptr<IVoltiadCardCreator> creator = factory.CreateCreator(match.type);
    engine::Transform* parent = nullptr;
    // Must run before CreateCard, because it also sets parent, the row the card is placed in.
    std::function<void()> onEnter = CreateOnClickEnterHandler(args, match, parent);
    VoltiadMatchCard* card = creator->CreateCard(model->VoltiadCard(), parent, match);
    // Skipped before either list grows, so that matchCards and matchIds keep the same positions.
    if (!card) continue;
    card->SetButtonEnter(onEnter);
    matchCards.emplace_back(card);
    matchIds.push_back(match.matchId);
  }
}

// Returns the action of the card's enter button and sets parent through the reference. Training
// matches go to their own row and open directly; the others go to the match row and first check
// whether the player takes part.
std::function<void()> Controller_VoltiadContent::CreateOnClickEnterHandler(const engine::Args& args,
                                                                           const VoltiadMatchData& match,
                                                                           engine::Transform*& parent) {
  Page_VoltiadContent* page = page_.Get();
  std::function<void()> action;
  engine::Ref<Controller_VoltiadContent> self(this);
  if (match.type == Common::TYPE_TRAINING) {
    parent = page ? page->Tr_traingMatch() : nullptr;
    action = [args] { OpenMatchPage(args); };
  } else {
    parent = page ? page->Tr_matches() : nullptr;
    // Everything is captured by value, since the arguments and the match belong to a loop that has
    // ended long before a press.
    action = [self, args, match] {
      if (self) self->RouteParticipation(args, match).Forget();
    };
  }
  // Comes last so that it replaces only the action: an anonymous user still sees the card in its
  // row. The choice is made when the card is built, not at the press.
  if (KIVO::UserManager::Instance()->CurrentUser().IsAnonymous()) action = [] { OpenSignInPopup(); };
  return action;
}

// Takes copies, because references could dangle once the coroutine is suspended. It asks the
// server for the player's participation and chooses the next page from the answer and the match.
engine::Task<> Controller_VoltiadContent::RouteParticipation(engine::Args args, VoltiadMatchData match) {
  engine::Ref<Controller_VoltiadContent> self(this);
  Model_VoltiadContent* model = model_.Get();
  if (!model) co_return;
  if (Page_VoltiadContent* page = page_.Get()) page->SetLoader(true);
  engine::Task<Participation> checking = model->LoadMatchProgress(match.matchId, match.type);
  Participation participation = co_await checking;
  if (!self) co_return;
  // The page is fetched anew after the wait, as the earlier pointer may no longer be valid.
  if (Page_VoltiadContent* page = page_.Get()) page->SetLoader(false);
  // Not knowing is not the same as not being registered, so a failed check sends the player
  // nowhere and leaves the list open for another try.
  if (participation == Participation::Failed) {
    UtilMethod::ShowToast(Localized("message_load_failed"), KIVO::TOAST_CODE::ERROR);
    co_return;
  }
  // From here the order of the cases matters. A registered player skips code and registration.
  // Otherwise a school match asks for the code and then registers, match 17 asks for the code and
  // then opens the match, match 16 registers without a code, and the rest open directly.
  if (participation == Participation::Registered) {
    OpenMatchPage(args);
  } else if (match.type == Common::TYPE_SCHOOL) {
    OpenEnterGameCodePopup(args, match, false);
  } else if (match.matchId == Common::MatchId::onlineFinal) {
    OpenEnterGameCodePopup(args, match, true);
  } else if (match.matchId == Common::MatchId::onlineQualifying) {
    OpenUserInfoPage(args);
  } else {
    OpenMatchPage(args);
  }
}

// A right code leads to the match page for the final and to registration otherwise. The comparison
// happens here, against the entry code that came with the match.
void Controller_VoltiadContent::OpenEnterGameCodePopup(engine::Args args, VoltiadMatchData match, bool isFinal) {
  // The code is six digits: a leading zero belongs to it.
  std::string code = fmt::format("{:06d}", match.entryCode);
  KIVO::Popups::TextAction onOk = [args, code, isFinal](std::string typed) {
    // Looks up the popup at the moment of the press instead of keeping a pointer to it, and does
    // nothing if the topmost popup is not the text input.
    auto wrong = [](const char* key) {
      std::vector<KIVO::Frame*> popups = UIManager::Instance()->PopupStack();
      auto* input = popups.empty() ? nullptr : dynamic_cast<KIVO::Popup_TwoBtnTextInput*>(popups.back());
      if (input) input->SetInputWrong(Localized(key));
    };
    // Length is checked first to give the more helpful message. For entry code 1234 the code is
    // "001234": typing "1234" asks for six digits, while "123456" is called invalid.
    if (typed.size() != 6) {
      wrong("text_enter_6_digit_code");
    } else if (typed == code) {
      if (isFinal) OpenMatchPage(args);
      else OpenUserInfoPage(args);
    } else {
      wrong("text_invalid_entry_code");
    }
  };
  KIVO::Popups::Action onCancel = [] { UIManager::Instance()->CloseAllPopups(); };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_TEXT_INPUT,
                       {Localized("text_enter_game_code"), Localized("text_enter_6_digit_code"), Localized("text_6_digit"),
                        onOk, onCancel, Localized("button_complete"), Localized("button_cancel")})
      .Forget();
}

// The labels and the callbacks are passed in matching order: cancel with close, then sign in with
// the title page.
void Controller_VoltiadContent::OpenSignInPopup() {
  KIVO::Popups::Action close = [] { UIManager::Instance()->CloseFrame(false); };
  KIVO::Popups::Action signIn = [] { UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_APP_TITLE, {}).Forget(); };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       {Localized("message_signInNeed"), Localized("message_signInRecommend"), Localized("button_cancel"),
                        Localized("text_GoToSignIn"), close, signIn,
                        KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK})
      .Forget();
}

void Controller_VoltiadContent::OnClickBack() { UIManager::Instance()->CloseFrame(true); }

void Controller_VoltiadContent::OnClickCircuit() {
  Model_VoltiadContent* model = model_.Get();
  // The picture may still be null, when there is no model or its load brought nothing; the circuit
  // page is opened all the same.
  UIManager::Instance()
      ->OpenPageAsync(FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT, {model ? model->CircuitSprite() : nullptr, std::string()})
      .Forget();
}

// ---- model loads ----

engine::Task<> Model_VoltiadMain::GetMatchGroup() {
  engine::Ref<Model_VoltiadMain> self(this);
  // Pairs each address with the member that receives its group, so a further group needs only
  // another row here.
  const std::pair<const char*, std::shared_ptr<Common::VoltiadMatchGroup> Model_VoltiadMain::*> groups[] = {
      {PRIMARY_GROUP, &Model_VoltiadMain::matchContentPrimary},
      {SECONDARY_GROUP, &Model_VoltiadMain::matchContentSecondary},
      {ONLINE_GROUP, &Model_VoltiadMain::matchContentOnline}};
  // The groups load one after another, each stored as soon as it arrives, so an earlier one can be
  // set while a later one is still null.
  for (const auto& [address, field] : groups) {
    engine::Task<std::shared_ptr<Common::VoltiadMatchGroup>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<Common::VoltiadMatchGroup>(address);
    std::shared_ptr<Common::VoltiadMatchGroup> group = co_await loading;
    // A model that went away during the wait ends the loop, and the remaining groups are not
    // requested.
    if (!self) co_return;
    self.Get()->*field = group;
  }
}

engine::Task<> Model_VoltiadContent::LoadCardTemplate() {
  engine::Ref<Model_VoltiadContent> self(this);
  engine::Task<std::shared_ptr<engine::Template>> loading =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(CARD_TEMPLATE);
  std::shared_ptr<engine::Template> card = co_await loading;
  // Kept in the model because CreateMatchCards makes all its cards from this one template.
  if (self) voltiadCard = card;
}

engine::Task<> Model_VoltiadContent::LoadCircuitImage() {
  engine::Ref<Model_VoltiadContent> self(this);
  engine::Task<std::shared_ptr<engine::Sprite>> loading =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>(CIRCUIT_IMAGE);
  std::shared_ptr<engine::Sprite> picture = co_await loading;
  // The picture isn't used for the cards; OnClickCircuit passes it to the circuit page.
  if (self) circuitSprite = picture;
}

}  // namespace Voltiad
