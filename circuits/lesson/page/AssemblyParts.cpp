/*
 * Turns the list of parts handed over at opening into cards copied from one template.
 * Controller_AssemblyParts::OnOpen reads the list from the open arguments and passes it to
 * ShowParts, which clears the earlier copies, makes a new one per part and calls SetPart on it.
 * Name and count are written at once, while each picture arrives later through its own LoadPicture
 * task, so pictures may appear in a different order from the cards.
 */
#include "circuits/lesson/page/AssemblyParts.h"

#include <exception>
#include <memory>
#include <string>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "circuits/lesson/page/TemplateCopies.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {
namespace {

// Both parameters are taken by value: the task goes on after SetPart has returned, when a
// reference to the part's data could dangle.
engine::Task<> LoadPicture(engine::Ref<engine::Image> image, engine::AssetReference reference) {
  std::shared_ptr<engine::Sprite> sprite;
  try {
    engine::Task<std::shared_ptr<engine::Sprite>> load =
        ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>(reference);
    sprite = co_await load;
  } catch (const std::exception&) {
    co_return;  // the store has logged the failed load
  }
  // Tested after the wait, because ShowParts may have destroyed the card while its picture was
  // loading.
  if (image && sprite) image->sprite = std::move(sprite);
}

}  // namespace

void AssemblyPartCard::Fields(engine::FieldVisitor& v) {
  v.Field("img_part", img_part);
  v.Field("txt_name", txt_name);
  v.Field("txt_count", txt_count);
}

void AssemblyPartCard::SetPart(const LearningCourse::Common::Parts& part) {
  if (txt_name) txt_name->text = part.name;
  if (txt_count) txt_count->text = std::to_string(part.count);
  if (img_part && !part.partImage.assetGUID.empty()) LoadPicture(img_part, part.partImage).Forget();
}

void Popup_AssemblyParts::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_close", btn_close);
  v.Field("tr_content", tr_content);
  v.Field("go_partCard", go_partCard);
}

void Popup_AssemblyParts::Initialize() { BindClick(btn_close.Get(), this, &Popup_AssemblyParts::OnClickClose); }

std::vector<AssemblyPartCard*> Popup_AssemblyParts::Cards() const {
  return CopiesUnder<AssemblyPartCard>(tr_content.Get(), go_partCard.Get());
}

void Popup_AssemblyParts::ShowParts(const std::vector<LearningCourse::Common::Parts>& parts) {
  DestroyCopies(Cards());
  if (!tr_content || !go_partCard) return;
  for (const LearningCourse::Common::Parts& part : parts) {
    engine::GameObject* copy = engine::Instantiate(go_partCard.Get(), tr_content.Get());
    // Switched on by hand, so a template kept inactive still gives visible cards.
    copy->SetActive(true);
    if (auto* card = copy->GetComponent<AssemblyPartCard>()) card->SetPart(part);
  }
}

void Controller_AssemblyParts::Initialize() {
  if (Popup_AssemblyParts* view = popup()) view->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

void Controller_AssemblyParts::OnOpen(const engine::Args& objects) {
  Popup_AssemblyParts* view = popup();
  if (!view) return;
  view->ShowParts(ArgOf<std::vector<LearningCourse::Common::Parts>>(objects, 0).value_or(
      std::vector<LearningCourse::Common::Parts>{}));
}

}  // namespace KIVO
