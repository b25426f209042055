/*
 * Splits one finger's drag between scrolling the list and carrying a copy of the part. The list
 * gets the begin event and each move until the pointer passes left of scrollViewStartPointX;
 * StartPartDrag then makes the copy, and later moves go to the copy instead. OnEndDrag closes the
 * gesture for whichever took part, and count falls only when the copy ends up assembled.
 * SetScrollView and SetPartModeling have to run before a part can be dragged out. Clicks take
 * their own path, as single taps on a special card or as timed pairs on the others.
 */
#include "makerspace/steps/cards/MakingAssemblyCard.h"

#include <string>

#include "app/audio/AudioManager.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

void AssemblyCardData::Fields(engine::FieldVisitor& v) {
  v.Field("partImage", partImage);
  v.Field("partModeling", partModeling);
  v.Field("isIgnoreInstantiateAnim", isIgnoreInstantiateAnim);
}

// Checked at the moment of the drag, so a template that has been destroyed or lists no targets
// leaves only scrolling.
bool MakingAssemblyCard::CanMakeCopy() const {
  const PartModeling* part = partTemplate.Get();
  return part && !part->targetPartModelings.empty();
}

void MakingAssemblyCard::OnBeginDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = scrollView_partList.Get()) scroll->OnBeginDrag(eventData);
}

void MakingAssemblyCard::OnDrag(engine::PointerEventData& eventData) {
  if (PartModeling* copy = partModeling.Get(); isDraggingModeling && copy)
    copy->OnDrag(eventData);
  else if (engine::ScrollRect* scroll = scrollView_partList.Get())
    scroll->OnDrag(eventData);
  // Tested after the move was handed on, so the list also gets the move that crosses the line.
  // isDraggingModeling keeps one gesture from making a second copy.
  if (!isDraggingModeling && eventData.position.x < static_cast<float>(scrollViewStartPointX) && CanMakeCopy())
    StartPartDrag(eventData);
}

void MakingAssemblyCard::StartPartDrag(engine::PointerEventData& eventData) {
  PartModeling* part = partTemplate.Get();
  // The template lives in the step's model, so its copy belongs to the same step.
  engine::GameObject* object = engine::Instantiate(part->gameObject(), part->transform()->parent());
  auto* copy = object->GetComponent<PartModeling>();
  copy->SaveOriginState();
  object->SetActive(true);
  // The gesture's begin event went to the list, so the copy gets its own here, followed by the
  // current move so that it does not wait for the next one.
  copy->OnBeginDrag(eventData);
  copy->OnDrag(eventData);
  partModeling = copy;
  isDraggingModeling = true;
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::MAKING_CONTENTS_ASSEMBLE_PART_OUT);
}

void MakingAssemblyCard::OnEndDrag(engine::PointerEventData& eventData) {
  engine::ScrollRect* scroll = scrollView_partList.Get();
  PartModeling* copy = partModeling.Get();
  // Also covers a copy destroyed during the drag: the flag is cleared and count stays as it is.
  if (!isDraggingModeling || !copy) {
    isDraggingModeling = false;
    if (scroll) scroll->OnEndDrag(eventData);
    return;
  }
  copy->OnEndDrag(eventData);
  // The list received the begin event even when a part was pulled out, so it needs the matching
  // end.
  if (scroll) scroll->OnEndDrag(eventData);
  isDraggingModeling = false;
  partModeling = nullptr;
  // Read only after the copy has handled its own OnEndDrag.
  if (!copy->isAssembled) {
    AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::MAKING_CONTENTS_ASSEMBLE_PART_IN);
    // A rejected copy is gone for good: the next drag makes a new one.
    engine::Object::Destroy(copy->gameObject());
    return;
  }
  // With count 3, the first two placements leave 2 and then 1, and the third hides the card and
  // leaves 0.
  if (count == 1) DeactivateCard();
  --count;
  UpdateCountText();
}

void MakingAssemblyCard::OnPointerClick(engine::PointerEventData&) {
  if (isClickAvailable) {
    onClickCard.Invoke();
    return;
  }
  const double now = engine::Time::time();
  // Taps at 0 and 0.2 s make a pair with the default 0.25 s, and a third at 0.4 s starts a new
  // one. A second tap that comes too late counts as the first of the next pair.
  if (isFirstTab && now - firstClickTime < doubleTabTime) {
    isFirstTab = false;  // the completing tap starts no new pair
    if (OnDoubleTapCard) OnDoubleTapCard(partTemplate.Get() ? partTemplate.Get()->gameObject() : nullptr);
    return;
  }
  isFirstTab = true;
  firstClickTime = now;
}

void MakingAssemblyCard::SetScrollView(engine::ScrollRect* scrollView) {
  scrollView_partList = scrollView;
  if (!scrollView) return;
  const auto* box = dynamic_cast<const engine::RectTransform*>(scrollView->transform());
  const float width = box ? box->rect().width : 0;
  // A screen of 1920 with a list 400 wide gives 1520. The value is not updated when either width
  // changes later; this has to be called again.
  scrollViewStartPointX = static_cast<int>(static_cast<float>(engine::Screen::width()) - width);
}

void MakingAssemblyCard::SetPartSprite(std::shared_ptr<engine::Sprite> sprite) { partSprite = std::move(sprite); }

void MakingAssemblyCard::SetPartImages() { SetNativeImageSize(image_part.Get(), partSprite); }

void MakingAssemblyCard::SetNativeImageSize(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
  if (!image) return;
  image->sprite = std::move(sprite);
  image->SetNativeSize();
}

void MakingAssemblyCard::SetPartImageActive(bool isActive) {
  if (engine::Image* image = image_part.Get()) image->gameObject()->SetActive(isActive);
}

void MakingAssemblyCard::SetCardImage(bool isActive) { SetPartImageActive(isActive); }

void MakingAssemblyCard::SetSpecialStageAlpha(float alpha) {
  // Sets the whole colour, so any tint on the image is replaced by white.
  if (engine::Image* blur = image_blur.Get()) blur->color = engine::Color(1, 1, 1, alpha);
}

void MakingAssemblyCard::SetMiniStep() {
  // From here on OnPointerClick reports each tap at once and no longer looks for double taps.
  isClickAvailable = true;
  if (engine::Image* blur = image_blur.Get()) {
    blur->SetNativeSize();
    blur->gameObject()->SetActive(true);
  }
  if (engine::Image* question = image_question.Get()) question->gameObject()->SetActive(true);
  StartCoroutine(FadeInOut());
}

engine::Routine MakingAssemblyCard::FadeInOut() {
  // Each blink: down from 1 to 0 and back up, a tenth every FADE_TIME.
  for (int blink = 0; blink < FADE_COUNT; ++blink) {
    // Counting whole tenths reaches exactly 0 and 1. One blink is 20 steps of 0.03 s, about 0.6 s,
    // so the three take about 1.8 s and end fully opaque.
    for (int tenths = 9; tenths >= 0; --tenths) {
      SetSpecialStageAlpha(static_cast<float>(tenths) / 10);
      co_yield engine::WaitForSeconds(FADE_TIME);
    }
    for (int tenths = 1; tenths <= 10; ++tenths) {
      SetSpecialStageAlpha(static_cast<float>(tenths) / 10);
      co_yield engine::WaitForSeconds(FADE_TIME);
    }
  }
}

void MakingAssemblyCard::SetPartCount(int value) {
  count = value;
  UpdateCountText();
}

void MakingAssemblyCard::SetPartModeling(PartModeling* part) {
  // Stored even without targets: the log is only a notice, and CanMakeCopy is what blocks the
  // drag.
  partTemplate = part;
  if (part && part->targetPartModelings.empty())
    engine::Log::Error("The part template \"" + part->gameObject()->name + "\" lists no targets: its card stays inert");
}

void MakingAssemblyCard::UpdateCountText() {
  // A single remaining part shows no badge, though its text is still kept up to date.
  if (engine::Image* badge = image_count.Get()) badge->gameObject()->SetActive(count > 1);
  if (Typography* text = text_count.Get()) text->text = std::to_string(count);
}

void MakingAssemblyCard::DeactivateCard() { gameObject()->SetActive(false); }

void MakingAssemblyCard::Fields(engine::FieldVisitor& v) {
  v.Field("onClickCard", onClickCard);
  v.Field("isIgnoreInstantiateAnim", isIgnoreInstantiateAnim);
  v.Field("image_blur", image_blur);
  v.Field("image_outLine", image_outLine);
  v.Field("image_part", image_part);
  v.Field("image_question", image_question);
  v.Field("image_count", image_count);
  v.Field("text_count", text_count);
  v.Field("partTemplate", partTemplate);
  v.Field("count", count);
  v.Field("partSprite", partSprite);
  v.Field("scrollView_partList", scrollView_partList);
  v.Field("doubleTabTime", doubleTabTime);
}

}  // namespace KIVO
