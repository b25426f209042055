/*
 * These tests build small object trees and check how objects are found, referenced, destroyed,
 * carried across scene swaps, sent messages and created by type name. Fixtures derive from
 * ObjectsTest, and time moves on just when a test calls the loop. That matters because
 * Object::Destroy merely schedules: the object stays alive and findable until the destroy phase of
 * the next frame, so many cases check once before a Loop::Tick and once after. A scene swap is
 * different and ends the old objects inside the call. Hook order is read from the journal that
 * Probe writes.
 */
#include <gtest/gtest.h>

#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/LayerMask.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Scene.h"
#include "platform/core/objects/tests/ObjectsTestSupport.h"

namespace engine::testing {

// Button derives from Widget so that a search for Widget has to find Buttons too, while Label
// shares just the Behaviour base and must be passed over.
class Widget : public Behaviour {};
class Button : public Widget {};
class Label : public Behaviour {};
// Needed for creating a Button from the string "Button" in the Registry test below.
KIVO_COMPONENT(Button);

namespace {

using Strings = std::vector<std::string>;

// Keeps the order of the input, so comparing the result checks the search order as well as which
// objects were found. Entries must not be null.
std::vector<std::string> Names(const std::vector<Widget*>& found) {
  Strings out;
  for (Widget* w : found) out.push_back(w->gameObject()->name);
  return out;
}

class Lookups : public ObjectsTest {
 protected:
  // Root{Widget} / A{Button} / A1{Widget}; Root / B (inactive){Widget}; Root / C{Label}
  void SetUp() override {
    // The base set-up comes first, since the tree has to be built in the emptied world.
    ObjectsTest::SetUp();
    root = GameObject::Create("Root");
    root->AddComponent<Widget>();
    a = GameObject::Create("A", root);
    a->AddComponent<Button>();
    // A1 has no member of its own; tests reach it through A's transform.
    GameObject::Create("A1", a)->AddComponent<Widget>();
    b = GameObject::Create("B", root);
    b->AddComponent<Widget>();
    // Leaves one Widget that default searches skip and that searches passing true include.
    b->SetActive(false);
    c = GameObject::Create("C", root);
    c->AddComponent<Label>();
  }
  GameObject* root = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  GameObject* c = nullptr;
};

TEST_F(Lookups, ComponentsInChildrenArePreOrderWithSelfFirst) {
  // A's whole branch comes before its sibling B, and A is listed because its Button is a Widget. B
  // is missing here since it is inactive.
  EXPECT_EQ(Names(root->GetComponentsInChildren<Widget>()), (Strings{"Root", "A", "A1"}));
  EXPECT_EQ(Names(root->GetComponentsInChildren<Widget>(true)), (Strings{"Root", "A", "A1", "B"}));
  EXPECT_EQ(root->GetComponentInChildren<Button>()->gameObject(), a);
  // Being the starting object makes no exception: an inactive object's own component is skipped
  // unless inactive ones are asked for.
  EXPECT_EQ(b->GetComponentInChildren<Widget>(), nullptr);
  EXPECT_NE(b->GetComponentInChildren<Widget>(true), nullptr);
}

TEST_F(Lookups, GetComponentIsPolymorphicAndExactTypeIsNot) {
  Widget* w = nullptr;
  EXPECT_TRUE(a->TryGetComponent(w));
  // The exact-type check looks at the object, not at the pointer's type: w is a Widget* but holds
  // a Button.
  EXPECT_TRUE(IsExactType<Button>(w));
  EXPECT_FALSE(IsExactType<Widget>(w));
  // w still holds A's Button at this point, so the null check that follows proves that a failed
  // lookup clears the output.
  EXPECT_FALSE(c->TryGetComponent(w));
  EXPECT_EQ(w, nullptr);
}

TEST_F(Lookups, ComponentInParentStartsWithSelf) {
  GameObject* a1 = a->transform()->Find("A1")->gameObject();
  // A1 has no Button, so the search climbs to A. For Widget it stops at A1 itself, although A's
  // Button would match as well.
  EXPECT_EQ(a1->GetComponentInParent<Button>()->gameObject(), a);
  EXPECT_EQ(a1->GetComponentInParent<Widget>()->gameObject(), a1);
  EXPECT_EQ(c->GetComponentInParent<Label>()->gameObject(), c);
}

TEST_F(Lookups, FindSeesActiveObjectsOnly) {
  EXPECT_EQ(GameObject::Find("A1"), a->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  // A name with slashes is followed as a path from a root object, and an inactive object at its
  // end is not returned.
  EXPECT_EQ(GameObject::Find("Root/A/A1"), GameObject::Find("A1"));
  EXPECT_EQ(GameObject::Find("Root/B"), nullptr);
  EXPECT_EQ(GameObject::Find("Missing"), nullptr);
  EXPECT_EQ(root->transform()->Find("B")->gameObject(), b);  // a child path finds inactive ones
  EXPECT_EQ(root->transform()->Find("A/Nope"), nullptr);
}

TEST_F(Lookups, FindWithTagAndObjectsOfType) {
  // The tag is a plain field written after creation, so the lookup has to see its current value.
  c->tag = "Player";
  EXPECT_EQ(GameObject::FindWithTag("Player"), c);
  EXPECT_TRUE(c->CompareTag("Player"));
  EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Button>()->gameObject(), a);
  // Root, A and A1 make three; asking for inactive objects adds B and makes four.
  EXPECT_EQ(GameObject::FindObjectsOfType<Widget>().size(), 3u);
  EXPECT_EQ(GameObject::FindObjectsOfType<Widget>(true).size(), 4u);
}

TEST_F(Lookups, DestroyedObjectStaysFindableUntilTheDestroyPhase) {
  Object::Destroy(a);
  // A1 goes down with its parent A, but both remain in the tree until the tick below.
  EXPECT_EQ(GameObject::Find("A1")->name, "A1");
  Loop::Tick(0.01);
  EXPECT_EQ(GameObject::Find("A1"), nullptr);
  // B and C are left; the child count includes the inactive B.
  EXPECT_EQ(root->transform()->childCount(), 2);
}

class References : public ObjectsTest {};

TEST_F(References, RefReadsNoneAfterTheDestroyPhase) {
  GameObject* p = GameObject::Create("P");
  Widget* child = GameObject::Create("C", p)->AddComponent<Widget>();
  Ref<GameObject> obj(p);
  Ref<Widget> comp(child);
  // Never pointed at anything. It reads none like the other two do after the tick, but must not
  // report a destroyed target.
  Ref<Widget> empty;
  Object::Destroy(p);
  // Destroy has been called but has not acted yet, so both references still read their targets.
  EXPECT_EQ(obj.Get(), p);
  ASSERT_TRUE(comp);
  Loop::Tick(0.01);
  EXPECT_FALSE(obj);
  EXPECT_EQ(comp.Get(), nullptr);
  EXPECT_TRUE(obj.IsDestroyed());
  EXPECT_TRUE(comp.IsDestroyed());
  EXPECT_FALSE(empty.IsDestroyed());
}

TEST_F(References, LateContinuationOnADestroyedScreenDoesNothing) {
  struct Screen : Behaviour {
    int updates = 0;
  };
  Screen* screen = GameObject::Create("Screen")->AddComponent<Screen>();
  Ref<Screen> ref(screen);
  Object::Destroy(screen->gameObject());
  Loop::Tick(0.01);
  bool touched = false;
  // The callback holds its own copy of the Ref and asks it when it runs. It must not use the raw
  // screen pointer, whose object ended in the tick above.
  MainThread::Post([ref, &touched] {
    if (Screen* s = ref.Get()) {
      ++s->updates;
      touched = true;
    }
  });
  Loop::Tick(0.01);
  EXPECT_FALSE(touched);
}

TEST_F(References, DestroyListenerRunsOnceWhenTheDestroyActs) {
  GameObject* a = GameObject::Create("A");
  int ran = 0;
  a->OnDestroyed([&] { ++ran; });
  Object::Destroy(a);
  // A second Destroy before the first has acted must not make the listener run again. Two frames
  // are run below, so a repeat in the later frame would show too.
  Object::Destroy(a);
  EXPECT_EQ(ran, 0);
  Loop::RunFrames(2);
  EXPECT_EQ(ran, 1);
}

TEST_F(References, FirstInstanceRegistryTakesTheNextInstanceOnceTheFirstIsGone) {
  FirstInstanceRegistry<Widget> registry;
  Widget* first = GameObject::Create("First")->AddComponent<Widget>();
  Widget* second = GameObject::Create("Second")->AddComponent<Widget>();
  EXPECT_EQ(registry.Register(first), first);
  // Register returns the holder, not its argument, so a caller learns that it came second by
  // comparing the result with itself.
  EXPECT_EQ(registry.Register(second), first);
  Object::Destroy(first->gameObject());
  EXPECT_EQ(registry.Register(second), first);  // still alive until the destroy phase
  Loop::Tick(0.01);
  EXPECT_EQ(registry.Get(), nullptr);
  EXPECT_EQ(registry.Register(second), second);
  EXPECT_TRUE(registry.IsHeld(second));
}

class Scenes : public ObjectsTest {};

TEST_F(Scenes, ReplaceScenesKeepsThePersistentObjects) {
  GameObject* managers = GameObject::Create("Managers");
  managers->AddComponent<Probe>();
  Object::DontDestroyOnLoad(managers);
  GameObject* old = GameObject::Create("Old");
  old->AddComponent<Probe>();
  Ref<GameObject> oldRef(old);
  // Discards the Awake and OnEnable entries of both objects, so that the journal checked below
  // begins with the swap.
  TakeJournal();
  Scene* scene = SceneManager::ReplaceScenes("Lobby", [](Scene&) { GameObject::Create("New")->AddComponent<Probe>(); });
  EXPECT_EQ(scene->name(), "Lobby");
  EXPECT_EQ(SceneManager::GetActiveScene(), scene);
  // No frame has run since the swap, so the old scene's objects ended within ReplaceScenes itself.
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(GameObject::Find("Managers"), managers);
  EXPECT_EQ(managers->scene(), SceneManager::persistentScene());
  Loop::Tick(0.01);
  // The old scene is taken down before the new one is filled. Managers gets its Start here because
  // no frame had run since it was created, and it comes ahead of New.
  EXPECT_EQ(TakeJournal(), (Strings{"Old.OnDisable", "Old.OnDestroy", "New.Awake", "New.OnEnable", "Managers.Start",
                                    "New.Start",                                     "Managers.Update", "New.Update"}));
}

TEST_F(Scenes, SwapFromAHookOfTheOldSceneLetsThatHookReturn) {
  Probe* loader = GameObject::Create("Loader")->AddComponent<Probe>();
  Ref<Probe> ref(loader);
  bool returned = false;
  // The swap ends the very component whose Update is running. Probe notes "Update" before calling
  // this hook, hence Loader.Update stands before Loader.OnDisable in the journal.
  loader->onUpdate = [&](Probe& self) {
    SceneManager::ReplaceScenes("Lobby", [](Scene&) { GameObject::Create("New"); });
    // Ended (its Ref reads none), but its memory lasts until the frame's destroy phase is over.
    returned = !ref && self.gameObject()->name == "Loader";
  };
  Loop::Tick(0.01);
  EXPECT_TRUE(returned);
  EXPECT_EQ(TakeJournal(), (Strings{"Loader.Awake", "Loader.OnEnable", "Loader.Start", "Loader.Update",
                                    "Loader.OnDisable", "Loader.OnDestroy"}));
  EXPECT_NE(GameObject::Find("New"), nullptr);
  EXPECT_EQ(GameObject::Find("Loader"), nullptr);
}

TEST_F(Scenes, ObjectCanBeMadeTheFirstRoot) {
  GameObject::Create("One");
  GameObject* managers = GameObject::Create("Managers");
  // Managers was created second, so without this call it would be at index 1.
  managers->transform()->SetAsFirstSibling();
  auto roots = SceneManager::GetActiveScene()->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], managers);
  EXPECT_EQ(managers->transform()->GetSiblingIndex(), 0);
}

TEST_F(Scenes, DontDestroyOnLoadOfAChildMovesItsRoot) {
  GameObject* canvas = GameObject::Create("MainCanvas");
  GameObject* frames = GameObject::Create("FrameParent", canvas);
  // Called on the child, yet the canvas has to survive too. Finding the full path after the swap
  // shows that both were kept and are still joined. The null set-up function leaves the new scene
  // unfilled.
  Object::DontDestroyOnLoad(frames);
  SceneManager::ReplaceScenes("Next", nullptr);
  EXPECT_EQ(GameObject::Find("MainCanvas/FrameParent"), frames);
}

TEST_F(Scenes, ResetEmptiesTheWorld) {
  GameObject::Create("A");
  Object::DontDestroyOnLoad(GameObject::Create("P"));
  // Unlike a scene swap, a reset also removes the objects marked to persist.
  Loop::Reset();
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_EQ(GameObject::Find("P"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(Scenes, ApplicationPauseReachesActiveEnabledComponents) {
  struct Pausable : Behaviour {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  Pausable* on = GameObject::Create("On")->AddComponent<Pausable>();
  Pausable* off = GameObject::Create("Off")->AddComponent<Pausable>();
  // Disabled before either message is sent, so its list has to stay empty while the enabled one
  // records both values in order.
  off->SetEnabled(false);
  SceneManager::SendApplicationPause(true);
  SceneManager::SendApplicationPause(false);
  EXPECT_EQ(on->seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(off->seen.empty());
}

class Messages : public ObjectsTest {};

TEST_F(Messages, SendMessageCallsTheRegisteredHandler) {
  struct Uploader : Behaviour {
    std::vector<std::string> got;
    void Awake() override {
      // Messages reach this handler by its registered text name. Awake has run by the time
      // AddComponent returns, so the test can send without running a frame first.
      RegisterMessageHandler("LogMessage", [this](const std::string& text) { got.push_back(text); });
    }
  };
  Uploader* up = GameObject::Create("ArduinoSketchUploader")->AddComponent<Uploader>();
  LogCapture capture;
  EXPECT_TRUE(GameObject::SendMessage("ArduinoSketchUploader", "LogMessage", "result_success"));
  // An unknown handler name and an unknown object name each return false and log one warning,
  // which gives the count of two below.
  EXPECT_FALSE(GameObject::SendMessage("ArduinoSketchUploader", "Other", "x"));
  EXPECT_FALSE(GameObject::SendMessage("Nobody", "LogMessage", "x"));
  EXPECT_EQ(up->got, (Strings{"result_success"}));
  EXPECT_EQ(capture.Count(LogLevel::WARNING), 2u);
}

class Registry : public ObjectsTest {};

TEST_F(Registry, ComponentsAreCreatedByTypeName) {
  GameObject* go = GameObject::Create("Go");
  EXPECT_TRUE(ComponentRegistry::IsRegistered("Button"));
  Component* c = go->AddComponent("Button");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(IsExactType<Button>(c));
  EXPECT_EQ(ComponentRegistry::NameOf(*c), "Button");
  LogCapture capture;
  // An unregistered name yields null and a log line naming both the type and the object, so
  // callers have to check the result.
  EXPECT_EQ(go->AddComponent("NoSuchThing"), nullptr);
  EXPECT_TRUE(capture.Contains("Unknown component type \"NoSuchThing\" on \"Go\""));
}

TEST(LayerMaskTest, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Pin"), 12);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  // Each known name sets the bit of its layer number, here 4096 + 32 = 4128. The unknown name,
  // whose layer is -1, adds no bit.
  EXPECT_EQ(LayerMask::GetMask({"Pin", "UI", "Nope"}), (1 << 12) | (1 << 5));
  EXPECT_EQ(LayerMask::LayerToName(12), "Pin");
}

}  // namespace
}  // namespace engine::testing
