/*
 * Fills the parts popup in two stages. OnOpen starts LoadPartsInfo without waiting for it, so the
 * popup can stand empty while the sprites load; the coroutine gathers names, counts and sprites in
 * a local list. Once that is complete it moves to partsInfos, the view clones a card for each
 * entry, and the number of entries decides how the content is anchored.
 */
#include "makerspace/making/popups/AssemblyParts.h"

#include <exception>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/ui/kit/text/Typography.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

void Popup_AssemblyParts::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("partCard", partCard);
  v.Field("parentCard", parentCard);
  v.Field("button_close", button_close);
  v.Field("rtr_ContentRect", rtr_ContentRect);
}

void Popup_AssemblyParts::Initialize() { BindClick(button_close.Get(), this, &Popup_AssemblyParts::OnClickClose); }

void Popup_AssemblyParts::CreatePartCard(const std::shared_ptr<engine::Sprite>& sprite, const std::string& name,
                                         const std::string& count) {
  if (!partCard || !parentCard) return;
  engine::GameObject* card = engine::Instantiate(partCard.Get(), parentCard.Get());
  // Texts and images are found by their order in the template, inactive ones included, so
  // reordering its children changes what gets filled. An entry the template lacks is skipped.
  std::vector<Typography*> texts = card->GetComponentsInChildren<Typography>(true);
  if (texts.size() > 0) texts[0]->text = name;
  if (texts.size() > 1) texts[1]->text = count;
  std::vector<engine::Image*> images = card->GetComponentsInChildren<engine::Image>(true);
  if (images.size() > 2) images[2]->sprite = sprite;
  // A clone takes over the template's active state, so a hidden template would give hidden cards,
  // which Cards() leaves out.
  card->SetActive(true);
}

engine::HorizontalLayoutGroup* Popup_AssemblyParts::layoutGroup() {
  if (!layoutGroup_ && rtr_ContentRect)
    layoutGroup_ = engine::Ref<engine::HorizontalLayoutGroup>(rtr_ContentRect->GetComponent<engine::HorizontalLayoutGroup>());
  return layoutGroup_.Get();
}

std::vector<engine::GameObject*> Popup_AssemblyParts::Cards() const {
  std::vector<engine::GameObject*> cards;
  if (!parentCard) return cards;
  for (int i = 0; i < parentCard->childCount(); ++i) {
    engine::GameObject* child = parentCard->GetChild(i)->gameObject();
    // The template may itself sit under parentCard and is not a made card.
    if (child != partCard.Get() && child->activeSelf()) cards.push_back(child);
  }
  return cards;
}

void Controller_AssemblyParts::Initialize() {
  if (Popup_AssemblyParts* view = popup()) view->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

void Controller_AssemblyParts::OnOpen(const engine::Args& objects) {
  LoadPartsInfo(ArgOf<std::vector<LearningCourse::Common::Parts>>(objects, 0).value_or(
                    std::vector<LearningCourse::Common::Parts>{}))
      .Forget();
}

// The list is taken by value because the coroutine outlives OnOpen's temporary; a reference would
// dangle after the first suspension.
engine::Task<> Controller_AssemblyParts::LoadPartsInfo(std::vector<LearningCourse::Common::Parts> parts) {
  engine::Ref<Controller_AssemblyParts> self(this);
  std::vector<PartsInfo> loaded;
  for (const LearningCourse::Common::Parts& part : parts) {
    PartsInfo info{UtilMethod::GetLocalizedText(part.name), "x" + std::to_string(part.count), nullptr};
    if (part.partImage.subObjectName.empty()) {
      engine::Log::Error("Controller_AssemblyParts: the picture of \"" + part.name + "\" names no sprite of a sheet");
    } else {
      // Caught per part, so one failed load costs its own picture and the loop goes on.
      try {
        engine::Task<std::shared_ptr<engine::Sprite>> load =
            ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>(part.partImage);
        info.partImage = co_await load;
      } catch (const std::exception& e) {
        engine::Log::Error("Controller_AssemblyParts: the picture of \"" + part.name + "\" did not load: " + e.what());
      }
      // The controller may be destroyed during the wait, and everything after the loop uses its
      // members.
      if (!self) co_return;
    }
    loaded.push_back(std::move(info));
  }
  Popup_AssemblyParts* view = popup();
  if (!view) co_return;
  partsInfos = std::move(loaded);
  for (const PartsInfo& info : partsInfos) view->CreatePartCard(info.partImage, info.partName, info.partCount);
  if (!view->rtr_ContentRect) co_return;
  // The pivot fixes the point the content grows from: five cards spread evenly around the middle,
  // while a sixth makes the row grow rightwards from its left edge.
  if (partsInfos.size() < 6) {
    view->rtr_ContentRect->pivot = {0.5f, 0.5f};
  } else {
    view->rtr_ContentRect->pivot = {0.f, 0.5f};
    if (engine::HorizontalLayoutGroup* group = view->layoutGroup()) {
      group->padding.left = LAYOUT_PADDING;
      group->padding.right = LAYOUT_PADDING;
    }
  }
}

}  // namespace KIVO
