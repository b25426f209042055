/*
 * Fills the card container and animates the cards in it. Initialize prepares the cards already
 * there, pauses if there are some, puts the new ones in front and, if shouldCardAnimPlay is set,
 * starts PlayScrollAnimation without waiting for it. In that mode cards are folded to zero height
 * first and then opened one by one from the last to the first, unless they are marked
 * isIgnoreInstantiateAnim. Cards are addressed by their child index in the container, so adding
 * cards in front shifts the older ones. Both tasks check through a Ref that the list still exists
 * after they have waited.
 */
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "platform/camera/Camera.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

using engine::Vector2;
using engine::Vector3;

// Null when there is no container or when the child at that index carries no card, so callers have
// to check.
MakingAssemblyCard* MakingAssemblyScroll::CardAt(int index) const {
  engine::Transform* container = makingAssemblyCardTransform.Get();
  engine::Transform* child = container ? container->GetChild(index) : nullptr;
  return child ? child->gameObject()->GetComponent<MakingAssemblyCard>() : nullptr;
}

void MakingAssemblyScroll::Fold(MakingAssemblyCard* card) {
  // Only the height changes. PlayScrollAnimation later brings it back to CARD_HEIGHT and keeps the
  // width.
  if (auto* box = dynamic_cast<engine::RectTransform*>(card->transform())) box->sizeDelta.y = 0;
}

void MakingAssemblyScroll::PrepareCard(MakingAssemblyCard* card) {
  card->SetScrollView(gameObject()->GetComponent<engine::ScrollRect>());
  card->SetPartImages();
  card->UpdateCountText();
  engine::Ref<MakingAssemblyScroll> self = this;
  // Assigned, not added, so a card left from an earlier step now reports to this list and a
  // repeated call causes no double popup. The Ref covers a card that outlives the list.
  card->OnDoubleTapCard = [self](engine::GameObject* part) {
    if (MakingAssemblyScroll* scroll = self.Get()) scroll->OnDoubleTabCard(part);
  };
}

engine::Task<> MakingAssemblyScroll::Initialize() {
  engine::Ref<MakingAssemblyScroll> self = this;
  engine::Transform* container = makingAssemblyCardTransform.Get();
  if (!container) co_return;
  const int existing = container->childCount();
  for (int i = 0; i < existing; ++i) {
    MakingAssemblyCard* card = CardAt(i);
    if (!card) continue;
    // A folded card gets its model flight later, together with its unfolding in
    // PlayScrollAnimation. A card that does not fold is skipped there, so its flight has to start
    // here.
    if (shouldCardAnimPlay && !card->isIgnoreInstantiateAnim)
      Fold(card);
    else if (i == animTargetIndex && previousModel.Get())
      PlayPartToCardAnimation();
    PrepareCard(card);
  }
  if (existing > 0) {
    co_await engine::Delay(EXISTING_CARDS_PAUSE_MS);
    // The loop below uses both the list and the raw container pointer, and either may have been
    // destroyed during the pause.
    if (!self.Get() || !makingAssemblyCardTransform.Get()) co_return;
  }
  MakingAssemblyCard* cardTemplate = makingAssemblyCard.Get();
  // Without a card template no cards are made, but the existing ones have been prepared and can
  // still be animated.
  for (size_t k = 0; k < partDatas.size() && cardTemplate; ++k) {
    const AssemblyCardData& data = partDatas[k];
    engine::GameObject* object = engine::Instantiate(cardTemplate->gameObject(), container);
    object->SetActive(true);
    // Keeps the order of partDatas: with X and Y already present, parts A and B give A X Y and
    // then A B X Y.
    object->transform()->SetSiblingIndex(static_cast<int>(k));  // new cards come first
    auto* card = object->GetComponent<MakingAssemblyCard>();
    card->isIgnoreInstantiateAnim = data.isIgnoreInstantiateAnim;
    if (!card->isIgnoreInstantiateAnim && shouldCardAnimPlay)
      Fold(card);
    else if (static_cast<int>(k) + existing == animTargetIndex && previousModel.Get())
      PlayPartToCardAnimation();
    card->SetPartSprite(data.partImage);
    card->SetPartImages();
    PartModeling* part = data.partModeling.Get();
    // One copy can be placed per target, so a part with three targets starts at 3; a missing part
    // gives 0.
    card->SetPartCount(part ? static_cast<int>(part->targetPartModelings.size()) : 0);
    card->SetPartModeling(part);
    PrepareCard(card);
  }
  if (shouldCardAnimPlay) PlayScrollAnimation().Forget();
}

engine::Task<> MakingAssemblyScroll::PlayScrollAnimation() {
  engine::Ref<MakingAssemblyScroll> self = this;
  engine::Transform* container = makingAssemblyCardTransform.Get();
  if (!container) co_return;
  // Cards open from the last to the first. Those that were never folded are passed over without a
  // wait.
  for (int i = container->childCount() - 1; i >= 0; --i) {
    if (!self.Get()) co_return;
    MakingAssemblyCard* card = CardAt(i);
    auto* box = card ? dynamic_cast<engine::RectTransform*>(card->transform()) : nullptr;
    if (!box || card->isIgnoreInstantiateAnim) continue;
    engine::Tween unfold =
        engine::tween::SizeDelta(box, Vector2{box->sizeDelta.x, CARD_HEIGHT}, ANIMATION_DURATION).SetEase(engine::Ease::LINEAR);
    engine::Sequence sequence = engine::Sequence::Create();
    if (engine::Transform* model = previousModel.Get(); model && i == animTargetIndex) {
      // The card's picture stays hidden while the model flies in, and returns when the model has
      // landed and is switched off.
      card->SetPartImageActive(false);
      model->SetParent(transform()->parent(), true);
      sequence = PlayPartToCardAnimation();
      // The flight takes 0.5 s and the unfolding 0.1 s, so starting it at 0.4 s makes both finish
      // together.
      sequence.Insert(PREVIOUS_MODEL_ANIM_DURATION - ANIMATION_DURATION, unfold);
      engine::Ref<MakingAssemblyCard> cardRef = card;
      engine::Ref<engine::Transform> modelRef = model;
      // Holds Refs because the card or the model may be destroyed before the flight ends.
      sequence.OnComplete([cardRef, modelRef] {
        if (MakingAssemblyCard* c = cardRef.Get()) c->SetPartImageActive(true);
        if (engine::Transform* m = modelRef.Get()) m->gameObject()->SetActive(false);
      });
    } else {
      sequence.Append(unfold);
    }
    // Waiting here is what opens the cards one after another: three plain cards take about 0.3 s,
    // while the one that receives the model takes 0.5 s.
    co_await sequence.AwaitCompletion();
  }
  if (!self.Get() || !makingAssemblyCardTransform.Get()) co_return;
  // Read once before the bounce, so the container returns to exactly this height after moving by
  // 150 and back.
  const float y = container->localPosition().y;
  engine::Sequence bounce = engine::Sequence::Create();
  bounce.Append(engine::tween::LocalMoveY(container, y - BOUNCE, 0.1f));
  bounce.Append(engine::tween::LocalMoveY(container, y, 0.2f));
}

engine::Sequence MakingAssemblyScroll::PlayPartToCardAnimation() {
  engine::Sequence sequence = engine::Sequence::Create();
  engine::Transform* model = previousModel.Get();
  MakingAssemblyCard* card = CardAt(animTargetIndex);
  engine::Camera* camera = engine::Camera::main();
  // The empty sequence can still be used: PlayScrollAnimation inserts the unfolding into it, so
  // the card opens even without a flight.
  if (!model || !card || !camera) return sequence;
  // Cards sit on the screen-space canvas: a card's world position is its screen point.
  const Vector3 cardPoint = card->transform()->position();
  // Aims half a full card height below the card's point, even while the card is still folded: a y
  // of 900 gives 765.
  const Vector3 to = camera->ScreenToWorldPoint(cardPoint.x, cardPoint.y - CARD_HEIGHT / 2, PREVIOUS_MODEL_ANIM_DEPTH);
  sequence.Append(engine::tween::Move(model, to, PREVIOUS_MODEL_ANIM_DURATION));
  // Joined to the move, so the model shrinks to nothing over the same 0.5 s in which it travels.
  sequence.Join(engine::tween::Scale(model, 0.0f, PREVIOUS_MODEL_ANIM_DURATION));
  return sequence;
}

void MakingAssemblyScroll::OnDoubleTabCard(engine::GameObject* part) {
  // The popup is handed the address of this list's own event, not a copy, so listeners added to
  // the list are the ones it can reach. The part is null if the card's template is gone.
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_MAKING_MATERIAL_DETAIL, engine::Args{part, &onCloseDetailPopup}).Forget();
}

void MakingAssemblyScroll::Fields(engine::FieldVisitor& v) {
  v.Field("onCloseDetailPopup", onCloseDetailPopup);
  v.Field("previousModel", previousModel);
  v.Field("animTargetIndex", animTargetIndex);
  v.Field("makingAssemblyCard", makingAssemblyCard);
  v.Field("makingAssemblyCardTransform", makingAssemblyCardTransform);
  v.Field("scrollComponent", scrollComponent);
  v.Field("partDatas", partDatas);
  v.Field("shouldCardAnimPlay", shouldCardAnimPlay);
}

}  // namespace KIVO
