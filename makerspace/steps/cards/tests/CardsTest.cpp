// Part cards and drag-to-assemble on a 1920-px screen with a 400-px card list (threshold 1520): the
// drag flow with its sounds, the snap with and without the approach pose, the count badge, the list's
// build with its unfold, bounce and fly-into-card, taps, the special card, the tray and the trigger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "platform/assets/AssetTypes.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/audio/Audio.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using engine::Material;
using engine::Vector2;
using engine::Vector3;

// Checks each axis on its own, so eps limits the error per axis and not the distance between the
// points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Records what the card hands to the list's scroll view.
class RecordingScroll : public engine::ScrollRect {
 public:
  // Handler names in the order they were called. Every override still forwards to ScrollRect, so
  // recording does not replace the normal scrolling.
  std::vector<std::string> calls;
  void OnBeginDrag(engine::PointerEventData& e) override {
    calls.push_back("begin");
    ScrollRect::OnBeginDrag(e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    calls.push_back("drag");
    ScrollRect::OnDrag(e);
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    calls.push_back("end");
    ScrollRect::OnEndDrag(e);
  }
};

// Shared scene: a main camera, a list with a recording scroll view, an inactive card template, and
// a model holding two targets and one part template. The tests call the pointer handlers directly
// with made-up positions and advance time by frames, so each step of a gesture is under their
// control.
class Cards : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    AudioManager* audio = AudioManager::Instance();
    audio->Initialize();
    // Sounds() returns these clip names, which is why the tests compare against "out", "in" and
    // "assemble".
    const std::pair<UI_SFX_TYPE, const char*> clips[] = {{UI_SFX_TYPE::MAKING_CONTENTS_ASSEMBLE, "assemble"},
                                                         {UI_SFX_TYPE::MAKING_CONTENTS_ASSEMBLE_PART_IN, "in"},
                                                         {UI_SFX_TYPE::MAKING_CONTENTS_ASSEMBLE_PART_OUT, "out"}};
    for (const auto& [type, name] : clips) audio->SfxContainers[type] = std::make_shared<engine::AudioClip>(name, 0.2f);

    // Centred 760 px right of the middle, the 400-px box reaches from 560 to 960 there, which is
    // 1520 to 1920 in screen pixels.
    engine::RectTransform* list = engine::testing::MakeBox("List", root(), {400, 1080}, {760, 0});
    scroll = list->gameObject()->AddComponent<RecordingScroll>();
    container = engine::testing::MakeBox("Content", list, {400, 1080});
    scroll->content = container;
    listComponent = list->gameObject()->AddComponent<MakingAssemblyScroll>();
    listComponent->makingAssemblyCardTransform = container;
    cardTemplate = MakeCardTemplate();
    listComponent->makingAssemblyCard = cardTemplate;

    model = engine::GameObject::Create("Model");
    // The targets stand 2 units apart, far more than the 0.1 reach, so a copy beside one cannot be
    // within reach of the other.
    targets = {MakeTarget("T0", {-1, 0, 5}), MakeTarget("T1", {1, 0, 5})};
    part = MakePart("Part", targets);
    // Forgets whatever the setup recorded, so that each test's sound list starts empty.
    engine::AudioRecorder::Clear();
    Frame();
  }

  // A card with its pictures and badge; inactive, as a template is.
  MakingAssemblyCard* MakeCardTemplate() {
    engine::RectTransform* box = engine::testing::MakeBox("Card", root(), {360, 270});
    engine::GameObject* obj = box->gameObject();
    obj->SetActive(false);
    auto* card = obj->AddComponent<MakingAssemblyCard>();
    auto image = [&](const char* name) {
      engine::RectTransform* child = engine::testing::MakeImageBox(name, box, {100, 100});
      return child->gameObject()->GetComponent<engine::Image>();
    };
    card->image_part = image("image_part");
    card->image_blur = image("image_blur");
    card->image_blur.Get()->gameObject()->SetActive(false);
    card->image_question = image("image_question");
    card->image_question.Get()->gameObject()->SetActive(false);
    card->image_count = image("image_count");
    card->text_count = engine::testing::MakeBox("text_count", box, {50, 50})->gameObject()->AddComponent<Typography>();
    return card;
  }

  TargetPartModeling* MakeTarget(const std::string& name, Vector3 position) {
    engine::GameObject* obj = engine::GameObject::Create(name, model);
    // Inactive while it is put together, so the renderer and both materials are in place before
    // the target becomes active.
    obj->SetActive(false);
    obj->transform()->SetPosition(position);
    obj->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Lit"));
    auto* t = obj->AddComponent<TargetPartModeling>();
    t->defaultMat = ghost;
    t->assemblableMat = highlight;
    obj->SetActive(true);
    return t;
  }

  PartModeling* MakePart(const std::string& name, const std::vector<TargetPartModeling*>& fits) {
    engine::GameObject* obj = engine::GameObject::Create(name, model);
    obj->SetActive(false);
    auto* p = obj->AddComponent<PartModeling>();
    for (TargetPartModeling* t : fits) p->targetPartModelings.emplace_back(t);
    return p;
  }

  // A card built as the list builds new ones, for part.
  MakingAssemblyCard* MakeCard(PartModeling* forPart) {
    engine::GameObject* obj = engine::Instantiate(cardTemplate->gameObject(), container);
    obj->SetActive(true);
    auto* card = obj->GetComponent<MakingAssemblyCard>();
    // One use per target: the shared part lists two, so its card starts at 2, and a part with an
    // empty list gives 0.
    card->SetPartCount(static_cast<int>(forPart->targetPartModelings.size()));
    card->SetPartModeling(forPart);
    card->SetScrollView(scroll);
    return card;
  }

  // The pointer point that puts the copy `offset` from target (the copy floats 150 px left and up).
  Vector2 PointerFor(TargetPartModeling* target, Vector3 offset) const {
    // Undoes the shift that PartModeling::OnDrag applies. A wanted screen point of (960, 540)
    // returns (1110, 390), which the drag turns back into (960, 540).
    const Vector3 s = camera->WorldToScreenPoint(target->transform()->position() + offset);
    return {s.x + PartModeling::PART_OFFSET, s.y - PartModeling::PART_OFFSET};
  }

  static engine::PointerEventData At(Vector2 position) {
    engine::PointerEventData e;
    e.position = position;
    return e;
  }
  // A drag from the list to `to` and a release there.
  static void DragTo(MakingAssemblyCard* card, Vector2 to) {
    // Starts over the list and then crosses the 1520 threshold, so a copy exists before the final
    // move. The stop at x 1000 puts that copy at screen x 850, left of the middle, and since the
    // choice of target follows the copy's previous place, the last move picks targets[0] while it
    // is free.
    engine::PointerEventData e = At({1700, 500});
    card->OnBeginDrag(e);
    card->OnDrag(e);
    e = At({1000, 500});
    card->OnDrag(e);
    e = At(to);
    card->OnDrag(e);
    card->OnEndDrag(e);
  }
  static std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    // Other recorded operations are left out and the order is kept, so a test can check that "out"
    // came before "assemble".
    for (const engine::AudioCall& c : engine::AudioRecorder::Calls())
      if (c.operation == "PlayOneShot") out.push_back(c.clip);
    return out;
  }
  // The true argument includes inactive objects, so the part template and any hidden accepted copy
  // are counted: the template plus one copy gives 2.
  static int Copies() { return static_cast<int>(engine::GameObject::FindObjectsOfType<PartModeling>(true).size()); }
  static void Seconds(double s) {
    // Rounds to whole frames at 60 per second: 0.45 gives 27 and 1.02 gives 61, so waiting
    // slightly longer than a tween adds one frame of margin.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) Frame();
  }

  engine::Camera* camera = nullptr;
  RecordingScroll* scroll = nullptr;
  engine::RectTransform* container = nullptr;
  MakingAssemblyScroll* listComponent = nullptr;
  MakingAssemblyCard* cardTemplate = nullptr;
  engine::GameObject* model = nullptr;
  std::vector<TargetPartModeling*> targets;
  PartModeling* part = nullptr;
  // Both materials get the same name; the tests tell them apart by comparing pointers.
  std::shared_ptr<Material> ghost = std::make_shared<Material>("Lit");
  std::shared_ptr<Material> highlight = std::make_shared<Material>("Lit");
};

TEST_F(Cards, ThresholdIsTheScreenWidthLessTheListWidth) {
  MakingAssemblyCard* card = MakeCard(part);
  EXPECT_EQ(card->scrollViewStartPointX, 1520);
  // Removing the scroll view has to leave the threshold computed earlier as it was.
  card->SetScrollView(nullptr);
  EXPECT_EQ(card->scrollViewStartPointX, 1520);
}

TEST_F(Cards, ADragOverTheListOnlyScrollsAndCrossingMakesOneCopy) {
  MakingAssemblyCard* card = MakeCard(part);
  // The last position lies one pixel inside the list, so the whole gesture belongs to the scroll
  // view and no copy may appear.
  for (float x : {1700.0f, 1600.0f, 1521.0f}) {
    engine::PointerEventData e = At({x, 500});
    if (x == 1700.0f) card->OnBeginDrag(e);
    card->OnDrag(e);
  }
  engine::PointerEventData e = At({1530, 500});
  card->OnEndDrag(e);
  EXPECT_EQ(scroll->calls, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
  EXPECT_EQ(Copies(), 1);  // the template only
  EXPECT_TRUE(Sounds().empty());

  scroll->calls.clear();
  e = At({1700, 500});
  card->OnBeginDrag(e);
  // The crossing move still reaches the list, which is why one "drag" is expected below, and it
  // makes the copy as well. From the next move on the list hears nothing.
  e = At({1500, 500});
  card->OnDrag(e);
  EXPECT_TRUE(card->isDraggingModeling);
  EXPECT_EQ(Copies(), 2);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"out"});
  e = At({1400, 500});
  card->OnDrag(e);  // now the copy's, not the list's
  EXPECT_EQ(Copies(), 2);
  EXPECT_EQ(scroll->calls, (std::vector<std::string>{"begin", "drag"}));
}

TEST_F(Cards, AReleaseWithinReachAssemblesWhenTheSnapEnds) {
  MakingAssemblyCard* card = MakeCard(part);
  EXPECT_TRUE(card->image_count.Get()->gameObject()->activeSelf());
  EXPECT_EQ(card->text_count.Get()->text, "2");
  int assembled = 0;
  targets[0]->onAssembled.AddListener([&] { ++assembled; });
  // 0.09 is just inside the 0.1 reach; the rejection test uses 0.11, just outside it.
  DragTo(card, PointerFor(targets[0], {0.09f, 0, 0}));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"out", "assemble"}));
  // Right after the release the target is hidden but not yet assembled, because its state changes
  // only in the callback at the end of the snap.
  EXPECT_FALSE(targets[0]->isAssembled);
  EXPECT_FALSE(targets[0]->gameObject()->GetComponent<engine::MeshRenderer>()->enabled());
  // The use is spent at the release and not at the end of the snap. With one use left the count
  // badge disappears.
  EXPECT_EQ(card->count, 1);
  EXPECT_FALSE(card->image_count.Get()->gameObject()->activeSelf());
  // 27 frames stop short of the 0.5 s snap; the 6 frames that follow bring the total to 0.55 s and
  // pass it.
  Seconds(0.45);
  EXPECT_FALSE(targets[0]->isAssembled);
  Seconds(0.1);
  EXPECT_TRUE(targets[0]->isAssembled);
  EXPECT_EQ(assembled, 1);
  EXPECT_EQ(Copies(), 2);  // the accepted copy stays, hidden, where it snapped

  // The first target is taken by now, so the selection skips it and the same gesture ends at the
  // second. This spends the last use, and the card hides.
  DragTo(card, PointerFor(targets[1], {0, 0.05f, 0}));
  Seconds(0.6);
  EXPECT_TRUE(targets[1]->isAssembled);
  EXPECT_FALSE(card->gameObject()->activeSelf());
  EXPECT_EQ(card->count, 0);
}

TEST_F(Cards, AReleaseOutOfReachIsRejectedAndLeavesNothingBehind) {
  MakingAssemblyCard* card = MakeCard(part);
  DragTo(card, PointerFor(targets[0], {0.11f, 0, 0}));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"out", "in"}));
  EXPECT_EQ(card->count, 2);
  // Gives the rejected copy a frame to be destroyed before the parts are counted.
  Frame();
  EXPECT_EQ(Copies(), 1);
  auto* renderer = targets[0]->gameObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(renderer->enabled());
  EXPECT_EQ(renderer->sharedMaterial(), ghost);  // its proper look again
  // Repeated far releases show that rejected copies do not pile up: after twenty of them only the
  // template remains.
  for (int i = 0; i < 20; ++i) DragTo(card, {300, 900});
  Frame();
  EXPECT_EQ(Copies(), 1);
  EXPECT_FALSE(targets[0]->isAssembled);
  EXPECT_FALSE(targets[1]->isAssembled);
}

TEST_F(Cards, WithinReachLightsTheTargetUpAndLeavingGhostsIt) {
  MakingAssemblyCard* card = MakeCard(part);
  engine::PointerEventData e = At({1700, 500});
  card->OnBeginDrag(e);
  e = At(PointerFor(targets[1], {0.05f, 0, 0}));
  card->OnDrag(e);
  card->OnDrag(e);  // the choice of target follows the copy's last place
  auto* renderer = targets[1]->gameObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial(), highlight);
  // 0.3 is beyond reach, yet the other target is about 2.3 away, so the same target stays selected
  // and has to lose its highlight.
  e = At(PointerFor(targets[1], {0.3f, 0, 0}));
  card->OnDrag(e);
  EXPECT_EQ(renderer->sharedMaterial(), ghost);
  card->OnEndDrag(e);
}

TEST_F(Cards, AnAssembledTargetIsNeverTaken) {
  // With no free target the selection falls back to index 0, so the copy does have a target within
  // reach, and the release is refused only because that target is assembled.
  for (TargetPartModeling* t : targets) t->SetMaterialAssembled();
  int assembled = 0;
  // Added after the targets were marked, so it counts only a second assembly.
  targets[0]->onAssembled.AddListener([&] { ++assembled; });
  MakingAssemblyCard* card = MakeCard(part);
  DragTo(card, PointerFor(targets[0], {0.02f, 0, 0}));
  Seconds(1);
  EXPECT_EQ(assembled, 0);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"out", "in"}));
  auto* renderer = targets[0]->gameObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(renderer->enabled());
  EXPECT_NE(renderer->sharedMaterial(), ghost);  // keeps its own look
}

TEST_F(Cards, TheNearestFreeTargetIsChosen) {
  targets[0]->SetMaterialAssembled();
  MakingAssemblyCard* card = MakeCard(part);
  engine::PointerEventData e = At({1700, 500});
  card->OnBeginDrag(e);
  // The copy ends 0.01 from the assembled target, but that one is skipped. The free target at
  // index 1 is chosen although it is 1.99 away, too far for isCorrect.
  e = At(PointerFor(targets[0], {0.01f, 0, 0}));  // beside the assembled one
  card->OnDrag(e);
  EXPECT_EQ(card->partModeling.Get()->currentTargetIndex, 1);
  EXPECT_FALSE(card->partModeling.Get()->isCorrect);
  card->OnEndDrag(e);
}

TEST_F(Cards, TheApproachPoseComesFirstThenTheTargetsPose) {
  // The target's turn about y and the approach's 30 degrees about z add up to the expected (0, 45,
  // 30), which shows that the approach is relative to the target.
  targets[0]->transform()->SetEulerAngles({0, 45, 0});
  part->hasAssembleAnimation = true;
  part->animationRotation = {0, 0, 30};
  part->animationPosition = {0, 0.5f, 0};
  MakingAssemblyCard* card = MakeCard(part);
  DragTo(card, PointerFor(targets[0], {0.05f, 0, 0}));
  PartModeling* copy = nullptr;
  // The template is the only other part in the scene, so whatever differs from it is the copy in
  // flight.
  for (PartModeling* p : engine::GameObject::FindObjectsOfType<PartModeling>(true))
    if (p != part) copy = p;
  ASSERT_NE(copy, nullptr);
  // 30 frames end the approach leg, and the final leg starts from this pose.
  Seconds(0.5);
  ExpectNear(copy->transform()->eulerAngles(), {0, 45, 30}, 0.05f);
  ExpectNear(copy->transform()->position(), targets[0]->transform()->TransformPoint({0, 0.5f, 0}), 1e-3f);
  EXPECT_FALSE(targets[0]->isAssembled);
  // 29 more frames make 59, one short of the full second. The single frame after the check
  // completes the final leg and fires the callback that assembles the target.
  Seconds(0.49);
  EXPECT_FALSE(targets[0]->isAssembled);
  Frame();
  ExpectNear(copy->transform()->eulerAngles(), {0, 45, 0}, 0.05f);
  ExpectNear(copy->transform()->position(), targets[0]->transform()->position(), 1e-3f);
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  EXPECT_TRUE(targets[0]->isAssembled);
}

TEST_F(Cards, APartWithoutTargetsLeavesItsCardInert) {
  PartModeling* empty = MakePart("Empty", {});
  // Has to exist before the card is made, because the message is logged while the card takes its
  // part.
  engine::LogCapture log;
  MakingAssemblyCard* card = MakeCard(empty);
  EXPECT_TRUE(log.Contains("\"Empty\" lists no targets"));
  EXPECT_EQ(card->count, 0);
  // The release point is far left of the threshold, yet no copy is made and the scroll view still
  // receives the end of the gesture.
  DragTo(card, {300, 500});
  EXPECT_EQ(Copies(), 2);  // the two templates only
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(scroll->calls.back(), "end");
}

// Fixture for the list's own build. It can add finished cards that stand for older ones, queue
// data for new ones, and read the resulting cards in child order.
class CardList : public Cards {
 protected:
  std::vector<MakingAssemblyCard*> Children() const {
    std::vector<MakingAssemblyCard*> out;
    for (int i = 0; i < container->childCount(); ++i)
      out.push_back(container->GetChild(i)->gameObject()->GetComponent<MakingAssemblyCard>());
    return out;
  }
  // The unfold shows in sizeDelta.y: 0 while a card is folded, CARD_HEIGHT when it is done.
  static float Height(MakingAssemblyCard* card) {
    return static_cast<engine::RectTransform*>(card->transform())->sizeDelta.y;
  }
  void AddExisting(int n) {
    for (int i = 0; i < n; ++i) MakeCard(part)->gameObject()->name = "Old" + std::to_string(i);
  }
  void AddData(int n) {
    for (int i = 0; i < n; ++i) {
      AssemblyCardData data;
      data.partImage = std::make_shared<engine::Sprite>();
      data.partImage->name = "new" + std::to_string(i);
      // All entries share one part with two targets, so every new card is expected to show a count
      // of 2.
      data.partModeling = part;
      listComponent->partDatas.push_back(data);
    }
  }
};

TEST_F(CardList, NewCardsComeFirstAndUnfoldBottomToTopThenTheListBounces) {
  AddExisting(2);
  AddData(3);
  listComponent->shouldCardAnimPlay = true;
  scroll->content = nullptr;  // the scroll view's own elastic pull would blur the bounce
  const float y0 = container->localPosition().y;
  engine::Task<> building = listComponent->Initialize();
  // The build is still waiting: only the two older cards are there, and they are already folded to
  // height 0.
  EXPECT_FALSE(building.IsCompleted());
  EXPECT_EQ(container->childCount(), 2);
  for (MakingAssemblyCard* c : Children()) EXPECT_FLOAT_EQ(Height(c), 0);
  const double start = engine::Time::time();
  while (!building.IsCompleted() && engine::Time::time() - start < 2) Frame();
  // The wait lasts half a second, with a tolerance of one and a half frames. The 2 s limit in the
  // loop keeps a stuck build from hanging the test.
  EXPECT_NEAR(engine::Time::time() - start, 0.5, 1.5 / 60);
  std::vector<MakingAssemblyCard*> cards = Children();
  ASSERT_EQ(cards.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cards[i]->partSprite->name, "new" + std::to_string(i));
    EXPECT_EQ(cards[i]->count, 2);
    EXPECT_EQ(cards[i]->scrollViewStartPointX, 1520);
  }
  EXPECT_EQ(cards[3]->gameObject()->name, "Old0");
  EXPECT_EQ(cards[4]->gameObject()->name, "Old1");
  // -1 marks a card that has not finished unfolding, so only the first frame at full height is
  // stored.
  std::vector<double> unfolded(5, -1);
  float lowest = y0;
  const double built = engine::Time::time();
  for (int frame = 0; frame < 120; ++frame) {
    Frame();
    for (int i = 0; i < 5; ++i)
      if (unfolded[i] < 0 && Height(cards[i]) == MakingAssemblyScroll::CARD_HEIGHT) unfolded[i] = engine::Time::time() - built;
    lowest = std::min(lowest, container->localPosition().y);
  }
  // The last card finishes first: card 4 at 0.1 s, card 3 at 0.2 s, up to card 0 at 0.5 s.
  for (int i = 4; i >= 0; --i) EXPECT_NEAR(unfolded[i], 0.1 * (5 - i), 2.5 / 60) << "card " << i;
  // The bounce dips 150 below the starting height and then returns to it. The lowest value is
  // collected every frame, since the final position alone would not show the dip.
  EXPECT_NEAR(lowest, y0 - 150, 1);
  EXPECT_NEAR(container->localPosition().y, y0, 1e-3f);
}

TEST_F(CardList, ThePreviousModelFliesIntoCardOneAndItsPictureReturns) {
  AddExisting(1);
  AddData(1);
  engine::GameObject* previous = engine::GameObject::Create("PreviousModel");
  previous->transform()->SetPosition({0, 0, 10});
  listComponent->previousModel = previous->transform();
  // Counts positions after the build: the new card goes to 0, so card one is the older card.
  listComponent->animTargetIndex = 1;
  listComponent->shouldCardAnimPlay = true;
  engine::Task<> building = listComponent->Initialize();
  // 31 frames, just past the half second the animated build waits.
  Seconds(0.52);
  ASSERT_TRUE(building.IsCompleted());
  MakingAssemblyCard* card1 = Children()[1];
  bool pictureHidden = false;
  for (int frame = 0; frame < 120; ++frame) {
    Frame();
    // The picture is gone only for part of the flight, so it is sampled every frame and the flag
    // remembers a single hidden frame.
    pictureHidden = pictureHidden || !card1->image_part.Get()->gameObject()->activeSelf();
  }
  EXPECT_TRUE(pictureHidden);
  EXPECT_TRUE(card1->image_part.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(previous->activeSelf());
  ExpectNear(previous->transform()->localScale(), Vector3::zero);
  const Vector3 cardPoint = card1->transform()->position();
  ExpectNear(previous->transform()->position(), camera->ScreenToWorldPoint(cardPoint.x, cardPoint.y - 135, 5));
  // The model was created without a parent, so this shows that the flight moved it next to the
  // list.
  EXPECT_EQ(previous->transform()->parent(), listComponent->transform()->parent());
  EXPECT_FLOAT_EQ(Height(card1), MakingAssemblyScroll::CARD_HEIGHT);
}

TEST_F(CardList, TwoQuickTapsAskForTheDetailPopupOnce) {
  AddData(1);
  engine::Task<> building = listComponent->Initialize();
  // Without shouldCardAnimPlay the build has nothing to wait for and is complete when the call
  // returns.
  ASSERT_TRUE(building.IsCompleted());
  MakingAssemblyCard* card = Children()[0];
  engine::LogCapture log;
  engine::PointerEventData e;
  card->OnPointerClick(e);
  Seconds(0.2);
  card->OnPointerClick(e);
  Seconds(0.2);
  card->OnPointerClick(e);  // the first of a new pair
  Frame(); 
  size_t asked = 0;
  // The request is observed through the log. Every line naming the popup adds one, so a third tap
  // that wrongly formed a pair with the second would give 2.
  for (const std::string& line : log.Texts()) asked += line.find("POPUP_MAKING_MATERIAL_DETAIL") != std::string::npos;
  EXPECT_EQ(asked, 1u);
  EXPECT_TRUE(card->isFirstTab);
}

TEST_F(Cards, ASpecialCardReportsEveryTapAndBlinks) {
  MakingAssemblyCard* card = MakeCard(part);
  int clicks = 0, doubles = 0;
  card->onClickCard.AddListener([&] { ++clicks; });
  card->OnDoubleTapCard = [&](engine::GameObject*) { ++doubles; };
  card->SetMiniStep();
  EXPECT_TRUE(card->image_question.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(card->image_blur.Get()->gameObject()->activeSelf());
  engine::PointerEventData e;
  // Three taps without a frame between them would contain a quick pair on an ordinary card; here
  // each counts as a click and the double-tap callback stays silent.
  for (int i = 0; i < 3; ++i) card->OnPointerClick(e);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(doubles, 0);
  // frames of 10 ms: each 0.03 s step takes exactly three
  auto alpha = [&] { return card->image_blur.Get()->color.a; };
  // The first step is taken at once, before any time passes.
  EXPECT_FLOAT_EQ(alpha(), 0.9f);
  auto tick = [](int n) {
    for (int i = 0; i < n; ++i) engine::Loop::Tick(0.01);
  };
  // 27 ticks are nine steps of 0.1, from 0.9 down to 0; the 30 ticks after them are ten steps back
  // up to 1.
  tick(27);
  EXPECT_FLOAT_EQ(alpha(), 0);
  tick(30);
  EXPECT_FLOAT_EQ(alpha(), 1);
  tick(3);
  EXPECT_FLOAT_EQ(alpha(), 0.9f);  // the second blink
  // The second blink needs only 57 more ticks, and the rest shows that it was the last: endless
  // blinking would stand at 0.9 again here.
  tick(120);
  EXPECT_FLOAT_EQ(alpha(), 1);
  EXPECT_FLOAT_EQ(card->image_blur.Get()->color.r, 1);
}

TEST_F(Cards, TheTraySlidesAndItsCardReusesOneCopy) {
  engine::RectTransform* panel = engine::testing::MakeBox("Tray", root(), {300, 1080});
  auto* tray = engine::GameObject::Create("TrayOwner")->AddComponent<MakingAssemblyTray>();
  tray->trayPanel = panel;
  tray->OffTray();
  Seconds(1.02);
  // The panel moves by its own 300 px; 61 frames cover the one-second slide.
  EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 300);
  tray->OnTray();
  Seconds(0.5);
  EXPECT_GT(panel->anchoredPosition.x, 0);
  Seconds(0.52);
  EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 0);

  engine::GameObject* cardObject = engine::testing::MakeBox("TrayCard", panel, {200, 200})->gameObject();
  // The card's Awake reads tray to compute its threshold, so the component is added while the
  // object is inactive and wakes only after the panel is set.
  cardObject->SetActive(false);
  auto* trayCard = cardObject->AddComponent<MakingAssemblyTrayCard>();
  trayCard->tray = panel;
  trayCard->partTemplate = part;
  cardObject->SetActive(true);
  EXPECT_EQ(trayCard->trayStartPointX, 1620);
  PartModeling* first = nullptr;
  for (int i = 0; i < 3; ++i) {
    engine::PointerEventData e = At({1700, 500});
    // 1700 is right of the 1620 threshold, so this move does nothing; the next one is left of it
    // and starts the copy.
    trayCard->OnDrag(e);
    EXPECT_FALSE(trayCard->isDraggingModeling);
    e = At({300, 900});
    trayCard->OnDrag(e);
    trayCard->OnEndDrag(e);
    if (!first) first = trayCard->partModeling.Get();
    // A rejected copy is hidden and kept, so all three rounds have to find the same object.
    EXPECT_EQ(trayCard->partModeling.Get(), first);
    Frame();
  }
  EXPECT_EQ(Copies(), 2);
  EXPECT_TRUE(Sounds().empty());
  engine::PointerEventData e = At(PointerFor(targets[0], {0.05f, 0, 0}));
  trayCard->OnDrag(e);
  trayCard->OnEndDrag(e);
  EXPECT_FALSE(cardObject->activeSelf());
  // The reference is dropped at the release, while the target becomes assembled only when the snap
  // ends.
  EXPECT_EQ(trayCard->partModeling.Get(), nullptr);
  Seconds(0.6);
  EXPECT_TRUE(targets[0]->isAssembled);
}

TEST_F(Cards, TriggerModelingRaisesOnlyForDragStarts) {
  auto* trigger = engine::GameObject::Create("Trigger")->AddComponent<TriggerModeling>();
  int raised = 0;
  trigger->OnEventTriggered.AddListener([&] { ++raised; });
  engine::PointerEventData e;
  trigger->OnBeginDrag(e);
  trigger->OnDrag(e);
  trigger->OnEndDrag(e);
  EXPECT_EQ(raised, 1);
  // The same call is silent for this event type, so the count stays at 1.
  trigger->eventType = EVENT_TYPE::ON_ASSEMBLE;
  trigger->OnBeginDrag(e);
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace KIVO
