/*
 * Shows the available parts as cards and turns a clicked card into a part in the scene. Opening
 * the list stores the caller's callback, clears old cards, shows the loader and starts an
 * asynchronous load; when the data arrives, the cards are built and the loader is hidden. A card
 * click leads to CreatePart, which instantiates the model, sets it up, closes the list and then
 * hands the part to the callback. The opening_ counter ties each load to the opening that started
 * it.
 */
#include "circuits/assembly3d/page/SimulationPartsList.h"

#include "app/audio/AudioManager.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace Circuit {

using KIVO::UIManager;

// ---- PartCard ----

void PartCard::Awake() {
  // Binds by member pointer because OnClickCard is assigned later, in BuildCards, once the card
  // exists.
  KIVO::BindClick(button_card.Get(), this, &PartCard::OnClickCard);
}

void PartCard::SetCardThumbnail(std::shared_ptr<engine::Sprite> sprite) {
  if (image_thumbnail) image_thumbnail->sprite = std::move(sprite);
}

void PartCard::SetCardTitle(const std::string& title) {
  if (text_title) text_title->text = title;
}

void PartCard::Fields(engine::FieldVisitor& v) {
  v.Field("image_thumbnail", image_thumbnail);
  v.Field("text_title", text_title);
  v.Field("button_card", button_card);
}

// ---- Page_SimulationPartsList ----

void Page_SimulationPartsList::Initialize() {
  using KIVO::GameObjectExtension;
  GameObjectExtension::LinkComponent(transform(), STEP_CONTENTS_PATH, stepContents);
  GameObjectExtension::LinkComponent(transform(), "btn_back", btn_back);
  GameObjectExtension::LinkGameObject(transform(), "gmo_loader", gmo_loader);
  KIVO::BindClick(btn_back.Get(), this, &Page_SimulationPartsList::OnClickBack);
}

// Gives null when the container was not found; BuildCards then skips the record.
engine::GameObject* Page_SimulationPartsList::CreateStepCard(const engine::Template& card) {
  return stepContents ? engine::Instantiate(card, stepContents.Get()) : nullptr;
}

void Page_SimulationPartsList::HideLoader() {
  if (gmo_loader) gmo_loader->SetActive(false);
}

void Page_SimulationPartsList::ClearCards() {
  if (!stepContents) return;
  // Counts down so that the remaining indices stay valid even if a destroyed card leaves its
  // parent at once. Deactivating first hides the card even if the destruction takes effect later.
  for (int i = stepContents->childCount() - 1; i >= 0; --i) {
    engine::GameObject* card = stepContents->GetChild(i)->gameObject();
    card->SetActive(false);
    engine::Object::Destroy(card);
  }
}

// ---- Controller_SimulationPartsList ----

void Controller_SimulationPartsList::Initialize() {
  Page_SimulationPartsList* view = page();
  if (!view) return;
  engine::Ref<Controller_SimulationPartsList> self(this);
  // One handler serves both the on-screen button and the Android back button, so both leave the
  // list the same way.
  auto back = [self] {
    if (self) self->OnClickBack();
  };
  view->OnClickBack = back;
  view->OnClickAndroidBackButton = back;
}

void Controller_SimulationPartsList::OnOpen(const engine::Args& objects) {
  // Without a callback argument this becomes empty; CreatePart still places the part and just
  // skips the call.
  OnCreateParts = ArgOf<PartCreated>(objects, 0).value_or(nullptr);
  ++opening_;
  if (Page_SimulationPartsList* view = page()) {
    view->ClearCards();
    if (view->gmo_loader) view->gmo_loader->SetActive(true);
  }
  LoadAndBuildCards().Forget();
}

engine::Task<> Controller_SimulationPartsList::LoadAndBuildCards() {
  engine::Ref<Controller_SimulationPartsList> self(this);
  // Remembers which opening started this load. If the list is opened twice before the data
  // arrives, the first load holds 1 while opening_ is 2, so it stops and the cards are not built
  // twice.
  const int opening = opening_;
  std::shared_ptr<FreeCircuitAssembleData> data = co_await KIVO::ResourceManager::Instance()
      ->LoadAssetAsync<FreeCircuitAssembleData>(FreeCircuitAssembleData::ADDRESS, true);
  // The controller may be gone after the wait, so self is tested before opening_ is read through
  // it.
  if (!self || self->opening_ != opening) co_return;
  if (Model_SimulationPartsList* m = self->model()) m->freeCircuitAssembleData = data;
  self->BuildCards();
  // Runs even if BuildCards returned early, so missing data leaves an empty list rather than a
  // lasting loader.
  if (Page_SimulationPartsList* view = self->page()) view->HideLoader();
}

void Controller_SimulationPartsList::BuildCards() {
  Model_SimulationPartsList* m = model();
  Page_SimulationPartsList* view = page();
  if (!m || !view || !m->freeCircuitAssembleData) return;
  const FreeCircuitAssembleData& data = *m->freeCircuitAssembleData;
  if (!data.partCard) {
    engine::Log::Error("FreeCircuitAssembleData has no part card; the parts list stays empty");
    return;
  }
  engine::Ref<Controller_SimulationPartsList> self(this);
  for (size_t i = 0; i < data.part.size(); ++i) {
    engine::GameObject* object = view->CreateStepCard(*data.partCard);
    PartCard* card = object ? object->GetComponent<PartCard>() : nullptr;
    if (!card) continue;
    const SimulationPart& record = data.part[i];
    card->SetCardThumbnail(record.thumbnail);
    card->SetCardTitle(KIVO::UtilMethod::GetLocalizedText(record.name));
    // The click handler shares ownership of the data and keeps an index, so the record is still
    // valid at click time even if the model has since received other data.
    std::shared_ptr<FreeCircuitAssembleData> held = m->freeCircuitAssembleData;
    card->OnClickCard = [self, held, i] {
      if (self) self->CreatePart(held->part[i]);
    };
    partCard = engine::Ref<PartCard>(card);
  }
}

void Controller_SimulationPartsList::CreatePart(const SimulationPart& record) {
  // Looked up on first use and kept; a Ref that has become empty triggers a new search.
  if (!gmo_componentLocation)
    gmo_componentLocation = engine::Ref<engine::GameObject>(engine::GameObject::Find(COMPONENT_LOCATION));
  // Both needs are checked before anything is instantiated, so a failure here leaves the scene
  // unchanged and the list open.
  if (!record.model || !gmo_componentLocation) {
    engine::Log::Error("The part \"" + record.name + "\" cannot be placed: " +
                       (record.model ? "the scene has no \"ComponentLocation\"" : "it has no model"));
    return;
  }
  // The copy keeps the template's own rotation; only its place is the location's.
  engine::GameObject* object = engine::Instantiate(*record.model);
  if (object) object->transform()->SetPosition(gmo_componentLocation->transform()->position());
  auto* part = object ? object->GetComponentInChildren<Assembling::CircuitComponent>(true) : nullptr;
  if (!part) {
    engine::Log::Error("The model of \"" + record.name + "\" carries no CircuitComponent");
    return;
  }
  // Kind and type come from the record and are set before Create, so Create runs with them in
  // place.
  part->SetComponentEnum(record.componentEnum);
  part->SetType(record.type);
  part->Create();
  // Copied to a local so the call below does not depend on this controller's state after the frame
  // closes. Passing false closes without asking for a refresh, unlike OnClickBack; the page
  // beneath gets the part through the callback instead.
  PartCreated callback = OnCreateParts;
  UIManager::Instance()->CloseFrame(false);
  if (callback) callback(part);
}

void Controller_SimulationPartsList::OnClickBack() {
  KIVO::AudioManager::Instance()->ChangeBgm(KIVO::BGM_TYPE::MAIN);
  UIManager::Instance()->CloseFrame(true);
}

}  // namespace Circuit
