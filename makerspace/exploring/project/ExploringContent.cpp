/*
 * Fills and drives the page of one maker project. OnOpen stores the project and its number on the
 * controller, then LoadData hands a combined task to the loading overlay. When that task succeeds,
 * CreateCards turns the project's data into sub-cards, so the template must be loaded before any
 * card is made. A tap on a card runs the controller handler given to CreateCard, which reads the
 * same stored project and opens a URL or another page. Callbacks and loads hold engine::Ref
 * handles and test them, since the objects may be gone by the time they run.
 */
#include "makerspace/exploring/project/ExploringContent.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/assets/Assets.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

using ExploringContent::Common::ExploringContents;
using TYPE = Enum::EXPLORING_CONTENT_TYPE;

namespace {

engine::Task<> Failed(std::string why) {
  throw std::runtime_error(why);
  // Never reached, but its presence makes the function a coroutine. The throw therefore happens
  // inside the task's body and is handled by the task, where a plain function would throw straight
  // into LoadData.
  co_return;
}

}  // namespace

void ExploringSubContentCard::Fields(engine::FieldVisitor& v) {
  v.Field("btn_card", btn_card);
  v.Field("img_contents", img_contents);
  v.Field("txt_title", txt_title);
}

// The enum value doubles as the index into img_contents, so the icon list must follow the enum's
// order. A value outside the list, or an empty slot, leaves the card without an icon but still
// sets the title. Other icons are not hidden here, so call it once per fresh copy; a second call
// with another type would show two icons.
void ExploringSubContentCard::SetCardContent(TYPE type, const std::string& titleKey) {
  const size_t index = static_cast<size_t>(type);
  if (index < img_contents.size() && img_contents[index]) img_contents[index]->gameObject()->SetActive(true);
  SetTextTitle(titleKey);
}

void ExploringSubContentCard::SetTextTitle(const std::string& key) {
  if (txt_title) txt_title->text = UtilMethod::GetLocalizedText(key);
}

void ExploringSubContentCard::OnClickCardAddListener(std::function<void()> action) {
  if (!btn_card) return;
  // The listener owns the action. An empty function is accepted and simply does nothing on a
  // click.
  btn_card->onClick.AddListener([action = std::move(action)] {
    if (action) action();
  });
}

void Page_ExploringContent::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("tr_contents", tr_contents);
  v.Field("txt_title", txt_title);
  v.Field("btn_back", btn_back);
  v.Field("btn_purchase", btn_purchase);
}

void Page_ExploringContent::Initialize() {
  // OnClickBack and OnClickPurchase are std::function data members, not methods. The page does not
  // know what they do; the controller assigns them in its own Initialize.
  BindClick(btn_back.Get(), this, &Page_ExploringContent::OnClickBack);
  BindClick(btn_purchase.Get(), this, &Page_ExploringContent::OnClickPurchase);
}

// Takes finished text, unlike the sub-card's method of the same name, which takes a localisation
// key.
void Page_ExploringContent::SetTextTitle(const std::string& title) {
  if (txt_title) txt_title->text = title;
}

// Static, with the model passed as a Ref, so that the coroutine does not depend on a raw this
// across the await. If the model is gone when the load ends, the result is dropped.
engine::Task<> Model_ExploringContent::LoadExploringSubContentCardTemplate(engine::Ref<Model_ExploringContent> self) {
  engine::Task<std::shared_ptr<engine::Template>> load =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(SUB_CARD_TEMPLATE_ADDRESS);
  std::shared_ptr<engine::Template> loaded = co_await load;
  if (self) self->ExploringSubContentCardTemplate = std::move(loaded);
}

engine::Task<> Model_ExploringContent::LoadCircuitImage(engine::Ref<Model_ExploringContent> self,
                                                        engine::AssetReference reference) {
  // A project without a circuit counts as loaded at once and leaves the previous picture in
  // CircuitImage. CreateCards applies the same check to the same reference, so that old picture
  // gets no card.
  if (!reference.RuntimeKeyIsValid()) co_return;
  engine::Task<std::shared_ptr<engine::Sprite>> load = engine::Assets::LoadAssetAsync<engine::Sprite>(reference).Task();
  std::shared_ptr<engine::Sprite> picture = co_await load;
  if (self) self->CircuitImage = std::move(picture);
}

void Controller_ExploringContent::Initialize() {
  Page_ExploringContent* page = page_ExploringContent.Get();
  if (!page) return;
  engine::Ref<Controller_ExploringContent> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickPurchase = [self] {
    if (self) self->OnClickPurchase();
  };
}

void Controller_ExploringContent::OnOpen(const engine::Args& objects) {
  // A reused instance would otherwise keep the sub-cards of the project shown before.
  DestroyCards();
  // An argument of another type, such as a string, ends up as a null project, which LoadData turns
  // into a failure. A missing number becomes 0.
  exploringContent = ArgOf<std::shared_ptr<ExploringContents>>(objects, 0).value_or(nullptr);
  projectId = objects.Get<int>(1).value_or(0);
  // The title is set before the loads start and does not depend on their result. contentName is a
  // localisation key here and part of the progress key in OnClickMaking.
  if (exploringContent)
    if (Page_ExploringContent* page = page_ExploringContent.Get())
      page->SetTextTitle(UtilMethod::GetLocalizedText(exploringContent->contentName));
  LoadData();
}

void Controller_ExploringContent::LoadData() {
  engine::Ref<Controller_ExploringContent> self(this);
  engine::Task<> loading;
  if (!exploringContent || !model_ExploringContent) {
    // A missing project is expressed as a failing task rather than an early return, so it takes
    // the same way out through OpenLoading as a failed asset load.
    engine::Log::Error("The maker project page was opened without a project");
    loading = Failed("no project to show");
  } else {
    std::vector<engine::Task<>> tasks;
    tasks.push_back(Model_ExploringContent::LoadExploringSubContentCardTemplate(model_ExploringContent));
    tasks.push_back(Model_ExploringContent::LoadCircuitImage(model_ExploringContent, exploringContent->circuitImage));
    loading = engine::WhenAll(std::move(tasks));
  }
  UIManager::Instance()->OpenLoading(
      std::move(loading),
      [self] {
        // Runs after the loads have succeeded, so a failed opening creates no cards and sends no
        // viewed event.
        if (!self) return;
        self->CreateCards();
        AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT, AnalyticsManager::Parameter("projectId", self->projectId));
      },
      nullptr);
}

// The order of these calls is the order of the cards on the page. Each condition tests the data
// that the matching handler uses. A project with just a circuit and a play target gets two cards,
// circuit then play.
void Controller_ExploringContent::CreateCards() {
  if (!exploringContent) return;
  const ExploringContents& project = *exploringContent;
  if (!project.videoUrl.empty()) CreateCard(TYPE::VIDEO, "text_video", &Controller_ExploringContent::OnClickVideo);
  if (project.circuitImage.RuntimeKeyIsValid())
    CreateCard(TYPE::CIRCUIT, "text_view_circuit", &Controller_ExploringContent::OnClickCircuit);
  if (!project.blockCodingProjectKey.empty())
    CreateCard(TYPE::CODING, "button_LearnProjcet_coding", &Controller_ExploringContent::OnClickCoding);
  if (!project.steps.empty()) CreateCard(TYPE::MAKING, "text_making", &Controller_ExploringContent::OnClickMaking);
  if (project.playTarget) CreateCard(TYPE::PLAY, "button_play", &Controller_ExploringContent::OnClickPlay);
}

void Controller_ExploringContent::CreateCard(TYPE type, const std::string& titleKey,
                                             void (Controller_ExploringContent::*tap)()) {
  Model_ExploringContent* model = model_ExploringContent.Get();
  Page_ExploringContent* page = page_ExploringContent.Get();
  // Without a model, page or loaded template no card is made, and nothing is logged.
  if (!model || !page || !model->ExploringSubContentCardTemplate) return;
  engine::GameObject* copy = engine::Instantiate(*model->ExploringSubContentCardTemplate, page->Contents());
  // Recorded before the component check, so that a copy lacking ExploringSubContentCard is still
  // removed by DestroyCards.
  cards_.emplace_back(copy);
  auto* card = copy ? copy->GetComponent<ExploringSubContentCard>() : nullptr;
  if (!card) {
    engine::Log::Error("The sub-card template has no ExploringSubContentCard");
    return;
  }
  card->SetCardContent(type, titleKey);
  engine::Ref<Controller_ExploringContent> self(this);
  card->OnClickCardAddListener([self, tap] {
    // tap is a pointer to a member function, so it needs the live controller behind the Ref to be
    // called on.
    if (self) (self.Get()->*tap)();
  });
}

void Controller_ExploringContent::DestroyCards() {
  // The Ref test skips copies that have already been destroyed by other means, for example
  // together with their parent.
  for (const engine::Ref<engine::GameObject>& card : cards_)
    if (card) engine::Object::Destroy(card.Get());
  cards_.clear();
}

void Controller_ExploringContent::OnClickVideo() {
  if (!exploringContent) return;
  engine::Application::OpenURL(exploringContent->videoUrl);
  AnalyticsManager::Instance()->SendEventLog(
      VIDEO_EVENT, {AnalyticsManager::Parameter("projectId", projectId), AnalyticsManager::Parameter("pageName", PAGE_NAME)});
}

void Controller_ExploringContent::OnClickCircuit() {
  if (!exploringContent || !model_ExploringContent) return;
  // The picture was fetched during loading, so the circuit screen receives the sprite itself. The
  // name is passed as the raw key, not as localised text.
  UIManager::Instance()
      ->OpenPageAsync(FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT,
                      engine::Args{model_ExploringContent->CircuitImage, exploringContent->contentName, projectId})
      .Forget();
}

void Controller_ExploringContent::OnClickCoding() {
  if (!exploringContent) return;
  UIManager::Instance()
      ->OpenPageAsync(FRAME_KEY::PAGE_MAKING_CONTENT_CODING, engine::Args{exploringContent->blockCodingProjectKey, projectId})
      .Forget();
}

void Controller_ExploringContent::OnClickMaking() {
  if (!exploringContent) return;
  // Started without being awaited: the page below is requested without waiting for the scene to
  // finish.
  ResourceManager::Instance()->LoadSceneAsync(MAKING_SCENE, nullptr).Forget();
  // Progress is stored per project under contentName plus the suffix. With nothing stored the step
  // is 0; a stored -3 also becomes 0, and a stored 4 is passed on as 4.
  const int stored = engine::Prefs::GetInt(exploringContent->contentName + ExploringContents::PROGRESS_SUFFIX, 0);
  const int step = stored < 0 ? 0 : stored;
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_MAKING_CONTENT_ASSEMBLE,
                                 engine::Args{exploringContent, step})
      .Forget();
}

void Controller_ExploringContent::OnClickPlay() {
  if (!exploringContent) return;
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_MAKING_CONTENT_RESULT,
                                 engine::Args{exploringContent, true})
      .Forget();
}

void Controller_ExploringContent::OnClickPurchase() {
  if (exploringContent) engine::Application::OpenURL(exploringContent->purchaseUrl);
}

void Controller_ExploringContent::OnClickBack() { UIManager::Instance()->CloseFrame(false); }

}  // namespace KIVO
