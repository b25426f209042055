/*
 * Checks which hooks behaviours receive, and in what order, as their objects are created, switched
 * on and off, moved and destroyed. Probe behaviours write the object's name and the hook to a
 * shared journal. A table of short scripts compares that journal whole, so a missing, extra or
 * swapped hook fails the row. The single tests after it look at narrower rules, often emptying the
 * journal with TakeJournal once the setup is done so that just the hooks of interest remain.
 */
#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/tests/ObjectsTestSupport.h"

namespace engine::testing {
namespace {

using Strings = std::vector<std::string>;

struct LifecycleRow {
  const char* name;
  std::function<void()> script;
  Strings expected;
};

void Tick() { Loop::Tick(1.0 / 60); }

class LifecycleTable : public ObjectsTest {};

TEST_F(LifecycleTable, HooksRunInTheDocumentedOrder) {
  const std::vector<LifecycleRow> rows = {
      {"create active",
       [] {
         // Awake and OnEnable run inside AddComponent, while Start waits for the first frame and
         // comes just before the first Update.
         GameObject::Create("A")->AddComponent<Probe>();
         Tick();
         Tick();
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}},
      {"create inactive, then activate",
       [] {
         GameObject* a = GameObject::Create("A");
         a->SetActive(false);
         a->AddComponent<Probe>();
         Tick();
         // The marker proves that the frame before it ran no hook: even Awake is held back until
         // the object is first active.
         Journal().push_back("activate");
         a->SetActive(true);
         Tick();
       },
       {"activate", "A.Awake", "A.OnEnable", "A.Start", "A.Update"}},
      {"deactivate, then reactivate",
       [] {
         GameObject* a = GameObject::Create("A");
         a->AddComponent<Probe>();
         Tick();
         a->SetActive(false);
         Tick();
         // Awake and Start belong to the first activation; coming back brings just OnEnable and
         // then Update.
         a->SetActive(true);
         Tick();
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.OnDisable", "A.OnEnable", "A.Update"}},
      {"destroy during Update",
       [] {
         Probe* a = GameObject::Create("A")->AddComponent<Probe>();
         GameObject::Create("B")->AddComponent<Probe>();
         a->onUpdate = [](Probe& self) {
           // The request takes effect after the updates of the frame, so B still gets its Update
           // before A is disabled and destroyed.
           Object::Destroy(self.gameObject());
           self.onUpdate = nullptr;
         };
         Tick();
         Tick();
       },
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update", "B.Update",
        "A.OnDisable", "A.OnDestroy", "B.Update"}},
      {"AddComponent at run time",
       [] {
         Probe* a = GameObject::Create("A")->AddComponent<Probe>();
         a->onUpdate = [](Probe& self) {
           self.onUpdate = nullptr;
           // Renaming the object first lets the journal tell the new hooks from those already
           // logged. Both probes now log as A2, so the two updates at the end are one from each.
           self.gameObject()->name = "A2";
           self.gameObject()->AddComponent<Probe>();
           Journal().push_back("added");
         };
         Tick();
         Tick();
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A2.Awake", "A2.OnEnable", "added", "A2.Start",
        "A2.Update", "A2.Update"}},
      {"create under a parent",
       [] {
         GameObject* p = GameObject::Create("P");
         p->AddComponent<Probe>();
         Tick();
         // The parent's hook fires within Create, before the child has its probe, so it comes
         // ahead of C.Awake.
         GameObject::Create("C", p)->AddComponent<Probe>();
         Tick();
       },
       {"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.OnTransformChildrenChanged", "C.Awake", "C.OnEnable",
        "C.Start", "P.Update", "C.Update"}},
      {"destroy a parent with children",
       [] {
         GameObject* g = GameObject::Create("G");
         g->AddComponent<Probe>();
         GameObject* p = GameObject::Create("P", g);
         p->AddComponent<Probe>();
         GameObject::Create("C", p)->AddComponent<Probe>();
         Journal().clear();
         // Requested before the first frame, yet the doomed objects still get Start and Update in
         // it. Then the whole subtree is disabled, parent first, before any OnDestroy, and G hears
         // of the lost child last.
         Object::Destroy(p);
         Journal().push_back("requested");
         Tick();
         Tick();
       },
       {"requested", "G.Start", "P.Start", "C.Start", "G.Update", "P.Update", "C.Update", "P.OnDisable",
        "C.OnDisable", "P.OnDestroy", "C.OnDestroy", "G.OnTransformChildrenChanged", "G.Update"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Rows share object names and one journal, so the loop and the journal are both reset before
    // each script.
    Loop::Reset();
    Journal().clear();
    row.script();
    EXPECT_EQ(TakeJournal(), row.expected);
  }
}

class Lifecycle : public ObjectsTest {};

TEST_F(Lifecycle, DisabledComponentAwakesButGetsNoStartUntilEnabled) {
  GameObject* a = GameObject::Create("A");
  a->SetActive(false);
  Probe* probe = a->AddComponent<Probe>();
  probe->SetEnabled(false);
  // Activation wakes the component although it is disabled; OnEnable and Start wait for its own
  // flag.
  a->SetActive(true);
  Frame();
  EXPECT_EQ(TakeJournal(), (Strings{"A.Awake"}));
  probe->SetEnabled(true);
  Frame();
  probe->SetEnabled(false);
  // OnDisable is here without another frame, because SetEnabled calls it at once.
  EXPECT_EQ(TakeJournal(), (Strings{"A.OnEnable", "A.Start", "A.Update", "A.OnDisable"}));
  EXPECT_FALSE(probe->isActiveAndEnabled());
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndChildWithOwnFlagStaysOff) {
  GameObject* p = GameObject::Create("P");
  p->AddComponent<Probe>();
  GameObject* c = GameObject::Create("C", p);
  c->AddComponent<Probe>();
  GameObject* off = GameObject::Create("Off", p);
  // Switched off before its probe is added, so that probe never wakes and must stay silent when P
  // goes off and on again.
  off->SetActive(false);
  off->AddComponent<Probe>();
  TakeJournal();
  p->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  // The child's own flag isn't touched by the parent, which is how it comes back when the parent
  // does.
  EXPECT_TRUE(c->activeSelf());
  p->SetActive(true);
  EXPECT_EQ(TakeJournal(), (Strings{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
  EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
  GameObject* a = GameObject::Create("A");
  Probe* probe = a->AddComponent<Probe>();
  Ref<Probe> ref(probe);
  // Destroys the component alone. It still gets Start and Update in the coming frame, and the Ref
  // turns false once the destroy phase has run.
  Object::Destroy(probe);
  EXPECT_TRUE(probe->isDestroyPending());
  EXPECT_EQ(a->GetComponent<Probe>(), probe);  // findable until the destroy phase
  TakeJournal();
  Frame();
  EXPECT_EQ(TakeJournal(), (Strings{"A.Start", "A.Update", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(GameObject::Find("A"), a);
}

TEST_F(Lifecycle, NeverActivatedObjectGetsNoDestroyHook) {
  GameObject* a = GameObject::Create("A");
  a->SetActive(false);
  a->AddComponent<Probe>();
  // Since Awake never ran, there is nothing to undo and neither OnDisable nor OnDestroy is due.
  Object::Destroy(a);
  Frame();
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Lifecycle, TimedDestroyWaitsForScaledTime) {
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> ref(a);
  Object::Destroy(a, 0.1f);
  // Steps of 0.02 s reach the 0.1 s delay in 5 frames; the limit of 20 just stops the loop if the
  // destroy never comes.
  EXPECT_TRUE(Loop::RunUntil([&] { return !ref; }, 20, 0.02));
  EXPECT_EQ(Time::frameCount(), 5);
}

TEST_F(Lifecycle, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
  LogCapture capture;
  Probe* bad = GameObject::Create("Bad")->AddComponent<Probe>();
  bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  GameObject::Create("Good")->AddComponent<Probe>();
  Frame();
  Frame();
  // One error per frame over two frames: a throwing behaviour is not switched off but called again
  // in the next frame. Good, created after it, still gets both of its updates.
  EXPECT_EQ(capture.Count(LogLevel::ERROR), 2u);
  EXPECT_TRUE(capture.Contains("boom"));
  EXPECT_TRUE(capture.Contains("Update of Probe on \"Bad\""));
  Strings journal = TakeJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Good.Update"), 2);
}

TEST_F(Lifecycle, ChildrenChangedFiresOncePerAddRemovalAndReorder) {
  GameObject* p = GameObject::Create("P");
  p->AddComponent<Probe>();
  GameObject* a = GameObject::Create("A", p);
  GameObject* b = GameObject::Create("B", p);
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Probe>();
  TakeJournal();
  // B goes from index 1 to 0, which is P's first hook. Its second comes from losing A, and Other
  // then hears of the gain.
  b->transform()->SetAsFirstSibling();
  b->transform()->SetAsFirstSibling();  // no change, no hook
  a->transform()->SetParent(other->transform());
  EXPECT_EQ(TakeJournal(), (Strings{"P.OnTransformChildrenChanged", "P.OnTransformChildrenChanged",
                                    "Other.OnTransformChildrenChanged"}));
}

TEST_F(Lifecycle, EachPhaseVisitsTheBehavioursWithItsHookInCreationOrder) {
  struct Late : Behaviour {
    void LateUpdate() override { Journal().push_back(gameObject()->name + ".LateUpdate"); }
  };
  struct Quiet : Behaviour {};
  Probe* a = GameObject::Create("A")->AddComponent<Probe>();
  Quiet* quiet = GameObject::Create("B")->AddComponent<Quiet>();
  GameObject::Create("C")->AddComponent<Late>();
  Probe* d = GameObject::Create("D")->AddComponent<Probe>();
  // Calling another behaviour's empty hook leaves the caller's own in its list.
  a->onUpdate = [quiet](Probe&) { quiet->Update(); };
  // The first two frames take up the Start calls and the first calls of the empty hook, so the
  // journal compared next holds one plain frame.
  Frame();
  Frame();
  TakeJournal();
  Frame();
  EXPECT_EQ(TakeJournal(), (Strings{"A.Update", "D.Update", "C.LateUpdate"}));
  a->SetEnabled(false);
  Frame();
  EXPECT_EQ(TakeJournal(), (Strings{"A.OnDisable", "D.Update", "C.LateUpdate"}));
  // A returns to its place by creation, ahead of D and E, not to the end of the list. D, though
  // already marked for destruction, still updates once before its OnDisable.
  a->SetEnabled(true);
  Object::Destroy(d->gameObject());
  GameObject::Create("E")->AddComponent<Probe>();
  Frame();
  EXPECT_EQ(TakeJournal(), (Strings{"A.OnEnable", "E.Awake", "E.OnEnable", "E.Start", "A.Update", "D.Update",
                                    "E.Update", "C.LateUpdate", "D.OnDisable", "D.OnDestroy"}));
  Frame();
  EXPECT_EQ(TakeJournal(), (Strings{"A.Update", "E.Update", "C.LateUpdate"}));
}

TEST_F(Lifecycle, StartComesAfterTheCallersSetUp) {
  struct Reader : Behaviour {
    int value = 0;
    // Tells two failures apart: -1 would mean Start never ran, 0 that it ran before the caller set
    // the value.
    int seen = -1;
    void Start() override { seen = value; }
  };
  Reader* r = GameObject::Create("R")->AddComponent<Reader>();
  r->value = 7;  // set after creation, before the next frame
  Frame();
  EXPECT_EQ(r->seen, 7);
}

}  // namespace
}  // namespace engine::testing
