// The lifecycle table's rows for copies: the hooks of an instance made under a parent, in order,
// next to the parent's own. (The object tests hold the other rows; copies live with templates.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/testing/JournalTest.h"
#include "platform/templates/Instantiate.h"

namespace engine::testing {

class HookProbe : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnTransformChildrenChanged() override { Note("OnTransformChildrenChanged"); }

 private:
  void Note(const char* hook) { Journal().push_back(gameObject()->name + "." + hook); }
};
KIVO_COMPONENT(HookProbe);

namespace {

using Strings = std::vector<std::string>;

struct LifecycleRow {
  const char* name;
  std::function<void()> script;
  Strings expected;
};

void Tick() { Loop::Tick(1.0 / 60); }

// A parent with a probe and one earlier child, ticked once.
GameObject* ParentAfterOneFrame() {
  GameObject* p = GameObject::Create("P");
  GameObject::Create("Existing", p);
  p->AddComponent<HookProbe>();
  Tick();
  return p;
}

void ExpectLastChildNamed(GameObject* parent, GameObject* clone, const std::string& name) {
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->name, name);
  Transform* t = parent->transform();
  EXPECT_EQ(t->GetChild(t->childCount() - 1)->gameObject(), clone);
}

class InstantiateLifecycle : public JournalTest {};

TEST_F(InstantiateLifecycle, HooksRunInTheDocumentedOrder) {
  // Awake and OnEnable inside the call; Start before the clone's first Update, on the next frame.
  const Strings underParent = {"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.OnTransformChildrenChanged",
                               "C(Clone).Awake", "C(Clone).OnEnable", "returned", "C(Clone).Start", "P.Update",
                               "C(Clone).Update"};
  const std::vector<LifecycleRow> rows = {
      {"instantiate a template under a parent",
       [] {
         auto c = Template::Parse(R"({"name": "C", "components": [{"type": "HookProbe"}]})");
         ASSERT_NE(c, nullptr);
         GameObject* p = ParentAfterOneFrame();
         GameObject* clone = Instantiate(*c, p->transform());
         Journal().push_back("returned");
         ExpectLastChildNamed(p, clone, "C(Clone)");
         Tick();
       },
       underParent},
      {"instantiate a live object under a parent",
       [] {
         // The original sits under an inactive holder, so only the copy's hooks run.
         GameObject* shelf = GameObject::Create("Shelf");
         shelf->SetActive(false);
         GameObject::Create("C", shelf)->AddComponent<HookProbe>();
         GameObject* p = ParentAfterOneFrame();
         GameObject* clone = Instantiate(shelf->transform()->GetChild(0)->gameObject(), p->transform());
         Journal().push_back("returned");
         ExpectLastChildNamed(p, clone, "C(Clone)");
         Tick();
       },
       underParent},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Loop::Reset();
    Journal().clear();
    row.script();
    EXPECT_EQ(Journal(), row.expected);
  }
}

}  // namespace
}  // namespace engine::testing
