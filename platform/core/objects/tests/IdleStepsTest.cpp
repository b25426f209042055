// Each frame step of the objects sleeps while it has nothing to do; work that arrives after it went
// idle must run exactly when it would have had the step never slept.
#include <gtest/gtest.h>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/objects/tests/ObjectsTestSupport.h"

namespace engine::testing {
namespace idle_steps {  // named: test units are built together

using Strings = std::vector<std::string>;

void Tick() { Loop::Tick(1.0 / 60); }

// The frame number is part of the entry, so a hook that runs one frame late fails the comparison
// even when the order is right.
void Note(const std::string& what) { Journal().push_back(what + "@" + std::to_string(Time::frameCount())); }

// Overrides a single hook, so switching it on and off gives work to the fixed step without waking
// the update steps through this type.
struct Fixed : Behaviour {
  void FixedUpdate() override { Note(gameObject()->name + ".FixedUpdate"); }
};

struct Late : Behaviour {
  void LateUpdate() override { Note(gameObject()->name + ".LateUpdate"); }
};

struct Host : Behaviour {
  std::function<void(Host&)> onUpdate;  // runs once, at the next Update
  void Update() override {
    // The callback is moved out and the member cleared before the call, so it runs once and may
    // itself set a new onUpdate for a later frame.
    if (auto fn = std::move(onUpdate)) {
      onUpdate = nullptr;
      fn(*this);
    }
  }
  void OnDestroy() override { Note(gameObject()->name + ".OnDestroy"); }
  // The part up to the first yield runs inside StartCoroutine; the end follows in the next frame.
  Routine Twice(std::string name) {
    Note(name + ".begin");
    co_yield Routine::NextFrame();
    Note(name + ".end");
  }
  Routine AtEndOfFrame(std::string name) {
    co_yield WaitForEndOfFrame();
    Note(name);
  }
};

// Frames run until every step has gone idle: no Start queued, no call, routine or destroy pending.
void Settle() {
  for (int i = 0; i < 3; ++i) Tick();
}

struct Row {
  const char* name;
  std::function<void()> script;
  Strings expected;
};

class IdleSteps : public ObjectsTest {};

TEST_F(IdleSteps, WorkAfterAnIdleStretchRunsWhenItWouldHaveRun) {
  const std::vector<Row> rows = {
      {"Update of a behaviour created once the last updater is gone",
       [] {
         // The destroy is carried out during Settle, whose remaining frames leave the update step
         // without any behaviour before B arrives.
         GameObject* a = GameObject::Create("A");
         a->AddComponent<Probe>();
         Tick();
         Object::Destroy(a);
         Settle();
         Journal().clear();
         GameObject::Create("B")->AddComponent<Probe>();
         Tick();
         Tick();
       },
       {"B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.Update"}},
      {"FixedUpdate and LateUpdate of behaviours re-enabled after a quiet stretch",
       [] {
         // Two Settles use up frames 1 to 6, so the hooks are expected in frame 7, the first after
         // enabling.
         Fixed* f = GameObject::Create("F")->AddComponent<Fixed>();
         Late* l = GameObject::Create("L")->AddComponent<Late>();
         Settle();
         f->SetEnabled(false);
         l->SetEnabled(false);
         Settle();
         Journal().clear();
         f->SetEnabled(true);
         l->SetEnabled(true);
         Loop::Tick(0.02);  // one fixed step
       },
       {"F.FixedUpdate@7", "L.LateUpdate@7"}},
      {"LateUpdate of a behaviour an Update enables in the same frame",
       [] {
         Late* l = GameObject::Create("L")->AddComponent<Late>();
         Host* h = GameObject::Create("H")->AddComponent<Host>();
         Settle();
         l->SetEnabled(false);
         Settle();
         Journal().clear();
         // The late step has been idle since L was disabled, yet must pick it up within frame 7,
         // because Update comes before LateUpdate.
         h->onUpdate = [l](Host&) { l->SetEnabled(true); };
         Tick();
         Tick();
       },
       {"L.LateUpdate@7", "L.LateUpdate@8"}},
      {"Invoke after the last call ran, from outside a frame and from an Update",
       [] {
         Host* h = GameObject::Create("H")->AddComponent<Host>();
         // Called between frames, a zero delay means the next frame: asked after frame 0 it runs
         // in 1, asked after 3 it runs in 4. The third is asked during the Update of frame 8 and
         // runs in 9, not in the same frame.
         h->Invoke([] { Note("first"); }, 0);
         Settle();
         h->Invoke([] { Note("second"); }, 0);
         Tick();
         Settle();
         h->onUpdate = [](Host& self) { self.Invoke([] { Note("third"); }, 0); };
         Tick();
         Tick();
       },
       {"first@1", "second@4", "third@9"}},
      {"a routine started once the last one ended, and one waiting for the end of the frame",
       [] {
         Host* h = GameObject::Create("H")->AddComponent<Host>();
         // Begins at frame 0, before any tick. The second starts after frame 3 and so ends in 4,
         // while the one started by the Update of frame 8 still reaches the end of that same
         // frame.
         h->StartCoroutine(h->Twice("one"));
         Settle();
         h->StartCoroutine(h->Twice("two"));
         Tick();
         Settle();
         h->onUpdate = [](Host& self) { self.StartCoroutine(self.AtEndOfFrame("end of frame")); };
         Tick();
       },
       {"one.begin@0", "one.end@1", "two.begin@3", "two.end@4", "end of frame@8"}},
      {"a destroy asked from LateUpdate, and a timed one, after idle destroy steps",
       [] {
         struct Destroyer : Behaviour {
           // Stays false through Settle, so the destroy request comes in frame 4 and must be
           // carried out at the end of that frame.
           bool armed = false;
           void LateUpdate() override {
             if (!armed) return;
             armed = false;
             Object::Destroy(gameObject());
           }
         };
         GameObject* d = GameObject::Create("D");
         d->AddComponent<Host>();
         Destroyer* destroyer = d->AddComponent<Destroyer>();
         GameObject* t = GameObject::Create("T");
         t->AddComponent<Host>();
         Settle();
         destroyer->armed = true;
         Tick();
         Settle();
         Object::Destroy(t, 0.05f);  // three frames of 1/60 s
         // The request is made after frame 7, so T is due in frame 10; the fourth tick would show
         // a destroy that came late or twice.
         for (int i = 0; i < 4; ++i) Tick();
       },
       {"D.OnDestroy@4", "T.OnDestroy@10"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The frame numbers expected by the rows count from 0, so the loop has to start afresh for
    // each row.
    Loop::Reset();
    Journal().clear();
    row.script();
    EXPECT_EQ(TakeJournal(), row.expected);
  }
}

}  // namespace idle_steps
}  // namespace engine::testing
