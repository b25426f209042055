// Instantiation of templates and live objects: names, order, lifecycle, fields, references,
// persistent listeners and what is left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/assets/AssetTypes.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/testing/JournalTest.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Instantiate.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics2d/Collider2D.h"

namespace engine::testing {

// Carries the kinds of field the tests need: plain values, a colour, references to a transform, an
// object and a component, a list, an asset and two events. Its hooks write to the journal.
class Counter : public Behaviour, public Serializable {
 public:
  int count = 0;
  float speed = 1;
  std::string label;
  Color tint = Color::white;
  Ref<Transform> target;
  Ref<GameObject> other;
  Ref<Counter> peer;
  std::vector<int> steps;
  std::shared_ptr<TextAsset> text;
  Event<> onHit;
  Event<int> onScore;

  // The names are the keys used in the JSON. Reading a template and recording a live object both
  // go through this list, so a member left out here would be neither filled nor copied.
  void Fields(FieldVisitor& v) override {
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("label", label);
    v.Field("tint", tint);
    v.Field("target", target);
    v.Field("other", other);
    v.Field("peer", peer);
    v.Field("steps", steps);
    v.Field("text", text);
    v.Field("onHit", onHit);
    v.Field("onScore", onScore);
  }
  // The count is written too, which shows whether the fields were filled before Awake ran.
  void Awake() override { Journal().push_back("Awake " + gameObject()->name + " " + std::to_string(count)); }
  void OnEnable() override { Journal().push_back("OnEnable " + gameObject()->name); }
  void Start() override { Journal().push_back("Start " + gameObject()->name); }
  void Bump() { ++count; }
  // Takes an argument, so a listener can be tested both with a stored value and with the one its
  // event passes.
  void Add(int n) { count += n; }
};
KIVO_COMPONENT(Counter);
KIVO_METHOD(Counter, Bump);
KIVO_METHOD(Counter, Add);

struct Entry : Serializable {
  std::string key;
  // Stays at 1 for a record that names no volume.
  float volume = 1;
  void Fields(FieldVisitor& v) override {
    v.Field("key", key);
    v.Field("volume", volume);
  }
};

// A data asset with a list of records and a dictionary, the two shapes that nest further fields.
class SoundTable : public Serializable {
 public:
  std::vector<Entry> entries;
  SerializableDictionary<std::string, int> ids;
  // Not listed in Fields, so no file can set it: it counts runs of the hook and nothing else.
  int loaded = 0;
  void Fields(FieldVisitor& v) override {
    v.Field("entries", entries);
    v.Field("ids", ids);
  }
  void OnAfterDeserialize() override { ++loaded; }
};
KIVO_DATA_ASSET(SoundTable);

namespace {

// The shared sample. The path "Label" leads to the child and the empty path to the root itself.
// The root counts from 3 and the child from 7, so a call that reaches the wrong Counter shows in
// the sums. NoSuchWidget is registered nowhere in order to provoke the unknown-type error, and
// Label starts inactive to keep its hooks quiet.
constexpr const char* BUTTON = R"({
  "name": "Button", "layer": 5, "tag": "Ui",
  "components": [
    {"type": "RectTransform", "fields": {"anchoredPosition": [10, 20], "sizeDelta": [200, 60]}},
    {"type": "Counter", "fields": {"count": 3, "label": "ok", "tint": "#FF0000", "steps": [1, 2, 3],
                                   "target": {"ref": "Label"}, "other": {"ref": ""}, "peer": {"ref": "Label"},
                                   "onHit": [{"ref": "Label", "method": "Bump"}, {"ref": "", "method": "Add", "arg": 10}],
                                   "onScore": [{"ref": "", "method": "Add"}]}},
    {"type": "NoSuchWidget", "fields": {}}
  ],
  "children": [{"name": "Label", "active": false,
                "components": [{"type": "Counter", "fields": {"count": 7}}]}]
})";

class Templates : public JournalTest {};

TEST_F(Templates, TwoInstancesAreNamedCloneNewestLastWithOwnStateAndReferences) {
  auto button = Template::Parse(BUTTON);
  ASSERT_NE(button, nullptr);
  GameObject* parent = GameObject::Create("Canvas");
  GameObject::Create("Existing", parent);
  GameObject* a = Instantiate(*button, parent->transform());
  GameObject* b = Instantiate(*button, parent->transform());
  EXPECT_EQ(a->name, "Button(Clone)");
  EXPECT_EQ(b->name, "Button(Clone)");
  // Existing plus the two instances. The instances follow it in the order they were made, so the
  // newest is last.
  EXPECT_EQ(parent->transform()->childCount(), 3);
  EXPECT_EQ(parent->transform()->GetChild(1)->gameObject(), a);
  EXPECT_EQ(parent->transform()->GetChild(2)->gameObject(), b);
  EXPECT_EQ(a->layer, 5);
  EXPECT_EQ(a->tag, "Ui");

  auto* ca = a->GetComponent<Counter>();
  auto* cb = b->GetComponent<Counter>();
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(ca->count, 3);
  EXPECT_EQ(ca->label, "ok");
  // The template writes this colour as the string "#FF0000"; other tests use arrays.
  EXPECT_TRUE(ca->tint == Color::red);
  EXPECT_EQ(ca->steps, (std::vector<int>{1, 2, 3}));
  // The same path "Label" resolves inside each instance, so neither button points into the other.
  EXPECT_EQ(ca->target.Get(), a->transform()->Find("Label"));
  EXPECT_EQ(cb->target.Get(), b->transform()->Find("Label"));
  // An empty path names the instance's own root.
  EXPECT_EQ(ca->other.Get(), a);
  // peer has the same path as target, but its type picks the Counter on that object where target
  // takes the transform.
  EXPECT_EQ(ca->peer.Get(), a->transform()->Find("Label")->gameObject()->GetComponent<Counter>());
  EXPECT_FALSE(a->transform()->Find("Label")->gameObject()->activeSelf());
  auto* rect = dynamic_cast<RectTransform*>(a->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_TRUE(rect->anchoredPosition == Vector2(10, 20));
  // Changes one instance to show that the other keeps the template's 3.
  ca->count = 99;
  EXPECT_EQ(cb->count, 3);
}

TEST_F(Templates, AwakeAndOnEnableRunBeforeReturnAndStartNextFrame) {
  auto button = Template::Parse(BUTTON);
  // No tick follows before the journal is read, so both entries must come from inside this call.
  Instantiate(*button);
  // Fields are in before Awake; the inactive child has not awoken.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Button(Clone) 3", "OnEnable Button(Clone)"}));
  Loop::Tick(0.016);
  // Label is still inactive and adds no Start of its own, which leaves the root's as the last
  // entry.
  EXPECT_EQ(Journal().back(), "Start Button(Clone)");
}

TEST_F(Templates, UnknownTypeAndUnresolvedReferenceLogOneLineEach) {
  LogCapture log;
  auto button = Template::Parse(BUTTON);
  Instantiate(*button);
  // The unknown type is the sample's single error: its references all resolve, and the components
  // around the unknown one are still built.
  EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
  EXPECT_TRUE(log.Contains("Unknown component type in template Button: NoSuchWidget"));

  // Emptied so that the next count covers the broken reference alone.
  log.Clear();
  auto broken = Template::Parse(R"({"name": "B", "components": [{"type": "Counter", "fields": {"target": {"ref": "Nope"}}}]})");
  GameObject* b = Instantiate(*broken);
  EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
  // An unresolved path leaves the reference null, but the object and its component are made all
  // the same.
  EXPECT_EQ(b->GetComponent<Counter>()->target.Get(), nullptr);
  // An array is no object tree, so Parse gives null. It logs an error of its own, which is why
  // this comes after the count.
  EXPECT_EQ(Template::Parse("[1, 2]"), nullptr);
}

TEST_F(Templates, PersistentListenersResolveAtInstantiationAndSurviveRemoveAll) {
  auto button = Template::Parse(BUTTON);
  GameObject* a = Instantiate(*button);
  auto* root = a->GetComponent<Counter>();
  auto* label = a->transform()->Find("Label")->gameObject()->GetComponent<Counter>();
  int runtime = 0;
  root->onHit.AddListener([&] { ++runtime; });
  // Drops the listener added in code, while the two from the template stay.
  root->onHit.RemoveAllListeners();
  root->onHit.Invoke();
  EXPECT_EQ(runtime, 0);
  // onHit calls Bump on the child, 7 + 1 = 8.
  EXPECT_EQ(label->count, 8);   // Bump
  // The stored argument goes to the root's Add, 3 + 10 = 13.
  EXPECT_EQ(root->count, 13);   // Add(10)
  root->onScore.Invoke(5);      // no stored argument: the event's own
  // The listener on onScore stores no argument, so Add receives the 5 passed to Invoke: 13 + 5 =
  // 18.
  EXPECT_EQ(root->count, 18);
}

TEST_F(Templates, LiveCopyTakesCurrentStateAndKeepsExternalReferences) {
  auto button = Template::Parse(BUTTON);
  GameObject* outside = GameObject::Create("Outside");
  GameObject* live = Instantiate(*button);
  auto* counter = live->GetComponent<Counter>();
  // These changes are made after instantiation, so the checks on the copy fail if it is built from
  // the template's values instead of the live ones.
  counter->count = 42;
  counter->other = Ref<GameObject>(outside);
  counter->steps.push_back(4);
  // Label is inactive in the template; switching it on here shows that the copy takes the live
  // active state.
  live->transform()->Find("Label")->gameObject()->SetActive(true);

  GameObject* copy = Instantiate(live);
  // The suffix is added to the live name, which already ends in one.
  EXPECT_EQ(copy->name, "Button(Clone)(Clone)");
  auto* copied = copy->GetComponent<Counter>();
  EXPECT_EQ(copied->count, 42);
  EXPECT_EQ(copied->steps, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(copied->other.Get(), outside);                                // external: stays
  EXPECT_EQ(copied->target.Get(), copy->transform()->Find("Label"));      // internal: remapped
  EXPECT_TRUE(copy->transform()->Find("Label")->gameObject()->activeSelf());
  copied->onHit.Invoke();  // the persistent listeners were copied, pointing into the copy
  // 42 + 10 = 52 on the copy, while the live object stays at 42. A listener still bound to the
  // live object would have changed that one instead.
  EXPECT_EQ(copied->count, 52);
  EXPECT_EQ(counter->count, 42);
}

TEST_F(Templates, PlacementUnderParentAndAtPose) {
  auto t = Template::Parse(R"({"name": "Cube", "components": [{"type": "Transform", "fields": {"localPosition": [1, 0, 0]}}]})");
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  // The template's position counts as local: 10 from the parent plus 1 gives 11.
  EXPECT_TRUE(Instantiate(*t, parent->transform())->transform()->position() == Vector3(11, 0, 0));
  // With the flag set, the template's position is taken as a world position, so the parent's 10 is
  // not added.
  EXPECT_TRUE(Instantiate(*t, parent->transform(), true)->transform()->position() == Vector3(1, 0, 0));
  // An explicit pose is in world space and replaces the template's own position, even under a
  // parent at x = 10.
  GameObject* placed = Instantiate(*t, Vector3(0, 5, 0), Quaternion::identity, parent->transform());
  EXPECT_TRUE(placed->transform()->position() == Vector3(0, 5, 0));

  // A live child copied without a parent stands where it stood; under a parent it keeps its local pose
  // unless asked to keep its world pose.
  GameObject* child = Instantiate(*t, parent->transform());
  EXPECT_TRUE(Instantiate(child)->transform()->position() == Vector3(11, 0, 0));
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetLocalPosition({0, 3, 0});
  // The local (1, 0, 0) is kept and the new parent adds (0, 3, 0).
  EXPECT_TRUE(Instantiate(child, other->transform())->transform()->position() == Vector3(1, 3, 0));
  // The world position 11 is kept, whatever the new parent's own position.
  EXPECT_TRUE(Instantiate(child, other->transform(), true)->transform()->position() == Vector3(11, 0, 0));
}

TEST_F(Templates, LineRenderersReadTheirColoursAndWidthsAndCopiesKeepThem) {
  auto t = Template::Parse(R"({"name": "Wire", "components": [{"type": "LineRenderer",
      "fields": {"startColor": "#E53935", "endColor": [0, 0, 1, 1], "startWidth": 4, "endWidth": 2}}]})");
  auto* wire = Instantiate(*t)->GetComponent<LineRenderer>();
  ASSERT_NE(wire, nullptr);
  // The string form gives two hex digits to a channel: E5, 39, 35.
  EXPECT_TRUE(wire->startColor == Color::FromBytes(0xE5, 0x39, 0x35));
  // endColor is written as an array of four numbers, so both ways to write a colour are read here.
  EXPECT_TRUE(wire->endColor == Color::blue);
  EXPECT_FLOAT_EQ(wire->startWidth, 4);
  // Differs from the template's 2, so the copy can have it from the live renderer alone.
  wire->endWidth = 3;
  auto* copy = Instantiate(wire->gameObject())->GetComponent<LineRenderer>();
  EXPECT_FLOAT_EQ(copy->endWidth, 3);
  // Left as it was on the live object; the copy must carry unchanged fields as well.
  EXPECT_TRUE(copy->endColor == Color::blue);
}

TEST_F(Templates, CamerasReadTheirProjectionAndCopiesKeepIt) {
  auto t = Template::Parse(R"({"name": "Eye", "components": [{"type": "Camera",
      "fields": {"orthographic": true, "orthographicSize": 7.5, "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 50}}]})");
  auto* camera = Instantiate(*t)->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 7.5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 50);
  // Moves the live camera off the template's 7.5 before the copy is made.
  camera->orthographicSize = 3;
  auto* copy = Instantiate(camera->gameObject())->GetComponent<Camera>();
  // The projection mode was not touched after loading and still has to reach the copy.
  EXPECT_TRUE(copy->orthographic);
  EXPECT_FLOAT_EQ(copy->orthographicSize, 3);
}

// Puts four components on one object, so the test also shows that their fields don't mix: three of
// them have an isTrigger, and two have a size in some form.
TEST_F(Templates, FlatShapesAndLinePositionsReadTheirFieldsAndCopiesKeepThem) {
  auto t = Template::Parse(R"({"name": "Wire", "components": [
      {"type": "LineRenderer", "fields": {"positionCount": 2, "startWidth": 0.1, "endWidth": 0.2,
                                          "startColor": [1, 0, 0, 1], "useWorldSpace": false}},
      {"type": "EdgeCollider2D", "fields": {"isTrigger": true, "points": [[0, 0], [1, 2]], "edgeRadius": 0.05}},
      {"type": "BoxCollider2D", "fields": {"size": [3, 4], "offset": [0.5, 0]}},
      {"type": "CircleCollider2D", "fields": {"isTrigger": true, "radius": 0.08}}]})");
  GameObject* live = Instantiate(*t);
  auto* line = live->GetComponent<LineRenderer>();
  auto* edge = live->GetComponent<EdgeCollider2D>();
  auto* box = live->GetComponent<BoxCollider2D>();
  auto* circle = live->GetComponent<CircleCollider2D>();
  // Set through the field "positionCount", although the component offers it as a method.
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FLOAT_EQ(line->endWidth, 0.2f);
  EXPECT_TRUE(line->startColor == Color::red);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_TRUE(edge->isTrigger);
  ASSERT_EQ(edge->points.size(), 2u);
  // Points are nested arrays, one [x, y] pair to an element of the list.
  EXPECT_TRUE(edge->points[1] == Vector2(1, 2));
  EXPECT_FLOAT_EQ(edge->edgeRadius, 0.05f);
  // The box's fields don't mention isTrigger, so it keeps its default although its neighbours set
  // theirs.
  EXPECT_FALSE(box->isTrigger);
  EXPECT_TRUE(box->size == Vector2(3, 4));
  EXPECT_TRUE(box->offset == Vector2(0.5f, 0));
  EXPECT_FLOAT_EQ(circle->radius, 0.08f);

  // Two components are changed and two left alone, to check that a copy takes both new and
  // untouched values.
  box->size = {5, 6};
  edge->edgeRadius = 0.1f;
  GameObject* copy = Instantiate(live);
  EXPECT_TRUE(copy->GetComponent<BoxCollider2D>()->size == Vector2(5, 6));
  EXPECT_FLOAT_EQ(copy->GetComponent<EdgeCollider2D>()->edgeRadius, 0.1f);
  EXPECT_TRUE(copy->GetComponent<CircleCollider2D>()->isTrigger);
  EXPECT_EQ(copy->GetComponent<LineRenderer>()->positionCount(), 2);
}

// Does for solid shapes, text and outline what the previous test does for flat ones.
TEST_F(Templates, SolidShapesCamerasTextsAndOutlinesReadTheirFieldsAndCopiesKeepThem) {
  auto t = Template::Parse(R"({"name": "Part", "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 3]}},
      {"type": "SphereCollider", "fields": {"radius": 0.25}},
      {"type": "Camera", "fields": {"fieldOfView": 40, "farClipPlane": 200}},
      {"type": "TextMesh3D", "fields": {"text": "4.7K"}},
      {"type": "Outline", "fields": {"color": [0, 1, 0, 1]}}]})");
  GameObject* live = Instantiate(*t);
  auto* box = live->GetComponent<BoxCollider>();
  // The sphere next to it names just its radius, so the trigger flag and the size belong to the
  // box.
  EXPECT_TRUE(box->isTrigger);
  EXPECT_TRUE(box->center == Vector3(0, 0.5f, 0));
  EXPECT_TRUE(box->size == Vector3(2, 1, 3));
  EXPECT_FLOAT_EQ(live->GetComponent<SphereCollider>()->radius, 0.25f);
  EXPECT_FLOAT_EQ(live->GetComponent<Camera>()->fieldOfView, 40);
  EXPECT_FLOAT_EQ(live->GetComponent<Camera>()->farClipPlane, 200);
  EXPECT_EQ(live->GetComponent<TextMesh3D>()->text, "4.7K");
  EXPECT_TRUE(live->GetComponent<Outline>()->color == Color::green);
  // No longer the template's (2, 1, 3), so the copy must read the live box.
  box->size = {5, 6, 7};
  GameObject* copy = Instantiate(live);
  EXPECT_TRUE(copy->GetComponent<BoxCollider>()->size == Vector3(5, 6, 7));
  // The text was not edited after loading; it reaches the copy through the live component.
  EXPECT_EQ(copy->GetComponent<TextMesh3D>()->text, "4.7K");
}

// Builds its object in code, so the materials have no address in an asset store to be found by
// again.
TEST_F(Templates, AMeshRenderersMaterialsAreItsSharedSlotsAndCopiesShareThem) {
  GameObject* live = GameObject::Create("Body");
  auto* renderer = live->AddComponent<MeshRenderer>();
  auto body = std::make_shared<Material>(), band = std::make_shared<Material>();
  renderer->SetSharedMaterials({body, band});
  auto* copy = Instantiate(live)->GetComponent<MeshRenderer>();
  ASSERT_EQ(copy->sharedMaterials().size(), 2u);
  // Compares pointers: the copy must hold the very same material, in the same slot, and not an
  // equal one.
  EXPECT_EQ(copy->sharedMaterials()[1], band);
}

// Adds an asset store on disk to the template tests, for fields that name assets and for data
// assets.
class TemplateAssets : public Templates {
 protected:
  void SetUp() override {
    Templates::SetUp();
    dir = std::filesystem::path(::testing::TempDir()) / ("kivo_templates_" + std::to_string(::getpid())) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    // Two addresses carry an ending, ".prefab" and ".asset", that the tests leave out when they
    // load them.
    Write("catalogue.json", R"({"assets": [
      {"address": "Frames/Button.prefab", "type": "Template", "file": "Button.json"},
      {"address": "Data/Hello", "type": "TextAsset", "file": "hello.txt"},
      {"address": "Data/Sounds.asset", "type": "SoundTable", "file": "sounds.json"}]})");
    Write("Button.json", R"({"name": "Button", "components": [{"type": "Counter", "fields": {"text": {"asset": "Data/Hello"}}}]})");
    Write("hello.txt", "hello");
    // The second record has no volume, and "click" appears twice among the keys, with the values 1
    // and 3.
    Write("sounds.json", R"({"entries": [{"key": "click", "volume": 0.5}, {"key": "pop"}],
                             "ids": {"keys": ["click", "pop", "click"], "values": [1, 2, 3]}})");
    Assets::SetRoot(dir);
  }
  void TearDown() override {
    Templates::TearDown();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::filesystem::path dir;
};

TEST_F(TemplateAssets, TemplateFromTheStoreSharesItsFieldAssetsAcrossInstances) {
  auto handle = Assets::LoadAssetAsync<Template>("Frames/Button");
  // A single frame is enough to finish the load, the text asset named by the field being fetched
  // later, when the template is first instantiated.
  Loop::Tick(0.016);
  ASSERT_NE(handle.Result(), nullptr);
  GameObject* a = Instantiate(*handle.Result());
  GameObject* b = Instantiate(*handle.Result());
  auto* ca = a->GetComponent<Counter>();
  ASSERT_NE(ca->text, nullptr);
  EXPECT_EQ(ca->text->text, "hello");
  // Compares pointers: the first instance puts the text into the template's cache and the second
  // takes it from there.
  EXPECT_EQ(ca->text, b->GetComponent<Counter>()->text);
}

TEST_F(TemplateAssets, DataAssetReadsRecordsAndDictionaryThenItsHook) {
  auto handle = Assets::LoadAssetAsync<SoundTable>("Data/Sounds");
  Loop::Tick(0.016);
  ASSERT_NE(handle.Result(), nullptr);
  const SoundTable& table = *handle.Result();
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[0].key, "click");
  EXPECT_FLOAT_EQ(table.entries[0].volume, 0.5f);
  // "pop" names no volume, so the member's default stands.
  EXPECT_FLOAT_EQ(table.entries[1].volume, 1);
  // Three keys were read, but the repeated "click" leaves two entries.
  EXPECT_EQ(table.ids.map.size(), 2u);
  EXPECT_EQ(table.ids.map.at("click"), 1);  // a repeated key keeps its first value
  // The hook ran exactly once for the whole load, not once for a record or a field.
  EXPECT_EQ(table.loaded, 1);
}

}  // namespace
}  // namespace engine::testing
