// The shipped content as a learner meets it: every template and scene of the catalogue, the language
// pack and every sketch text under assets/. Each case lists its faults as "file: object: what", so a
// fault names where to mend it:
// - Labels: an interactive widget with no text, placeholder or sprite below it says nothing.
// - Keys: a static text shows a language-pack key through Localize (a text that code always fills may
//   stay empty when filled-by-code.txt names it); every key has its Korean and English text.
// - Layout: at the tablet and the phone screen, a tap at the centre of each active interactive widget
//   reaches it, and no two of one screen share a rect.
// - Sketches: each parses and runs on the test board for 3 simulated seconds with no error, and the
//   board's state changes.
// - Fields: every field of a template is read by its component (the reader skips unknown names).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/AccountScreens.h"
#include "app/startup/TitleScene.h"
#include "app/ui/kit/Kit.h"
#include "board/run/SimulationBase.h"
#include "board/runner/CommandFrame.h"
#include "board/runner/SketchRunner.h"
#include "competition/CompetitionScreens.h"
#include "curriculum/CurriculumScreens.h"
#include "makerspace/MakerSpaceScreens.h"
#include "platform/assets/Assets.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Guard.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/text/Unicode.h"
#include "platform/device/i18n/Csv.h"
#include "platform/device/i18n/Localize.h"
#include "platform/templates/FieldsRegistry.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/JsonFields.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Selectable.h"
#include "platform/ui/widgets/Slider.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Every component type the app creates, known by name: a statically linked check keeps only the
// registration units that something calls (each library's registers those it stands on).
const bool kEveryComponentRegistered = [] {
  KIVO::RegisterMakerSpaceComponents();
  KIVO::RegisterCompetitionComponents();
  KIVO::RegisterCurriculumComponents();
  KIVO::RegisterAccountsComponents();
  return true;
}();

fs::path AssetsDir() {
  if (const char* dir = std::getenv("KIVO_ASSETS")) return dir;
  return fs::path(KIVO_SOURCE_DIR) / "assets";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Entry {
  std::string address, type, file;
};

const std::vector<Entry>& Catalogue() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> out;
    Json catalogue = Json::parse(ReadFile(AssetsDir() / "catalogue.json"));
    for (const Json& e : catalogue["assets"])
      out.push_back({e.value("address", ""), e.value("type", ""), e.value("file", "")});
    return out;
  }();
  return entries;
}

// A template or scene file with its root nodes.
struct Tree {
  std::string file;
  bool scene = false;
  Json json;
  std::vector<const Json*> roots;
};

const std::vector<Tree>& Trees() {
  static const std::vector<Tree> trees = [] {
    std::vector<Tree> out;
    for (const Entry& e : Catalogue()) {
      if (e.type != "Template" && e.type != "Scene") continue;
      // The stand-ins of screens that other programs provide; only the tests open them.
      if (e.file.find("StandIn") != std::string::npos) continue;
      Tree tree{e.file, e.type == "Scene", Json::parse(ReadFile(AssetsDir() / e.file), nullptr, false), {}};
      out.push_back(std::move(tree));
    }
    for (Tree& tree : out) {
      if (tree.scene && tree.json.contains("roots"))
        for (const Json& root : tree.json["roots"]) tree.roots.push_back(&root);
      else if (tree.json.is_object())
        tree.roots.push_back(&tree.json);
    }
    return out;
  }();
  return trees;
}

// What each component type is, found once by creating one through the registry.
struct Kind {
  bool known = false;
  bool interactive = false;  // takes a tap or a drag
  bool selectable = false;
  bool text = false;
  bool image = false;
  bool localize = false;
  bool keepForLayout = false;  // what the layout pass and the ray cast need
};

const Kind& KindOf(const std::string& type) {
  static std::map<std::string, Kind> kinds;
  if (auto it = kinds.find(type); it != kinds.end()) return it->second;
  Kind kind;
  if (type == "Transform" || type == "RectTransform") {
    kind.known = kind.keepForLayout = true;
  } else if (std::unique_ptr<engine::Component> c = engine::ComponentRegistry::Create(type)) {
    kind.known = true;
    engine::Component* p = c.get();
    kind.selectable = dynamic_cast<engine::Selectable*>(p) != nullptr;
    kind.interactive = kind.selectable || dynamic_cast<engine::IPointerClick*>(p) || dynamic_cast<engine::IPointerDown*>(p) ||
                       dynamic_cast<engine::IBeginDrag*>(p);
    kind.text = dynamic_cast<engine::Text*>(p) != nullptr;
    kind.image = dynamic_cast<engine::Graphic*>(p) != nullptr && !kind.text;
    kind.localize = dynamic_cast<engine::Localize*>(p) != nullptr;
    kind.keepForLayout = kind.interactive || dynamic_cast<engine::Graphic*>(p) || dynamic_cast<engine::Canvas*>(p) ||
                         dynamic_cast<engine::CanvasScaler*>(p) || dynamic_cast<engine::CanvasGroup*>(p) ||
                         dynamic_cast<engine::LayoutGroup*>(p) || dynamic_cast<engine::LayoutElement*>(p) ||
                         dynamic_cast<engine::ContentSizeFitter*>(p) || dynamic_cast<engine::AspectRatioFitter*>(p) ||
                         dynamic_cast<engine::Mask*>(p) || dynamic_cast<engine::ScrollRect*>(p) || kind.localize;
  }
  return kinds.emplace(type, kind).first->second;
}

const Json& Fields(const Json& component) {
  static const Json none = Json::object();
  auto it = component.find("fields");
  return it != component.end() && it->is_object() ? *it : none;
}

std::string TypeOf(const Json& component) { return component.value("type", std::string()); }

// Every node of a tree with its path ("Root/Child/Leaf").
void Walk(const Json& node, const std::string& path, const std::function<void(const Json&, const std::string&)>& visit) {
  visit(node, path);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it) Walk(child, path + "/" + child.value("name", std::string("GameObject")), visit);
}

void WalkTree(const Tree& tree, const std::function<void(const Json&, const std::string&)>& visit) {
  for (const Json* root : tree.roots) Walk(*root, root->value("name", std::string("GameObject")), visit);
}

// ---- the language pack ----

struct Pack {
  std::map<std::string, std::pair<std::string, std::string>> texts;  // key: Korean, English
  std::vector<std::string> repeated;  // keys with more than one row: the last row would win unseen
};

const Pack& LanguagePack() {
  static const Pack pack = [] {
    Pack out;
    std::vector<std::vector<std::string>> rows = engine::ReadCsv(ReadFile(AssetsDir() / "Data/Common/LanguagePack.csv"));
    if (rows.empty()) return out;
    int ko = -1, en = -1;
    for (size_t i = 0; i < rows[0].size(); ++i) {
      if (rows[0][i] == "Korean") ko = static_cast<int>(i);
      if (rows[0][i] == "English") en = static_cast<int>(i);
    }
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      if (row.empty() || row[0].empty()) continue;
      auto cell = [&](int i) { return i >= 0 && static_cast<size_t>(i) < row.size() ? row[i] : std::string(); };
      if (out.texts.count(row[0])) out.repeated.push_back(row[0]);
      out.texts[row[0]] = {cell(ko), cell(en)};
    }
    return out;
  }();
  return pack;
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Texts that say no word: counters and clocks that code keeps up to date ("00", "02 : 00", "..."), and a
// play speed ("x2").
bool Wordless(const std::string& s) {
  if (s.size() > 1 && s[0] == 'x' && std::isdigit(static_cast<unsigned char>(s[1]))) return Wordless(s.substr(1));
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return false;
  return true;
}

// A name read the same in every language: a pin, a port, a part's short name ("GND", "LED", "SDA").
bool Acronym(const std::string& s) {
  // Pin names and brands that a module picture or a sign-in button shows as they are.
  static const std::set<std::string> names = {"Trig", "Echo", "Apple", "Google", "Microsoft"};
  if (names.count(s)) return true;
  // Each word of at most five letters and none small ("RGB LED").
  std::istringstream words(s);
  bool any = false;
  for (std::string word; words >> word; any = true) {
    if (word.size() > 5) return false;
    for (unsigned char c : word)
      if (std::islower(c)) return false;
  }
  return any;
}

// "file object" lines: texts that code always fills before the screen shows.
const std::set<std::string>& FilledByCode() {
  static const std::set<std::string> lines = [] {
    std::set<std::string> out;
    std::istringstream in(ReadFile(fs::path(KIVO_SOURCE_DIR) / "tools/content/filled-by-code.txt"));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      out.insert(line);
    }
    return out;
  }();
  return lines;
}

// ---- faults ----

struct Faults {
  std::vector<std::string> lines;
  void Add(const std::string& file, const std::string& object, const std::string& what) {
    lines.push_back(file + ": " + object + ": " + what);
  }
  std::string Report() const {
    std::string out = std::to_string(lines.size()) + " faults\n";
    for (const std::string& line : lines) out += line + "\n";
    return out;
  }
};

std::string TermOf(const Json& node) {
  for (const Json& c : node.value("components", Json::array()))
    if (KindOf(TypeOf(c)).localize) return Fields(c).value("term", std::string());
  return "";
}

bool HasLocalize(const Json& node) {
  for (const Json& c : node.value("components", Json::array()))
    if (KindOf(TypeOf(c)).localize) return true;
  return false;
}

// The texts an input field types into or a dropdown writes its option into: their own widget fills them.
std::set<std::string> WidgetFilledTexts(const Tree& tree) {
  std::set<std::string> out;
  WalkTree(tree, [&](const Json& node, const std::string& path) {
    for (const Json& c : node.value("components", Json::array())) {
      // An LCD's screen shows what the sketch prints: the LCD view writes it.
      if (TypeOf(c) == "LCD") out.insert(path + "/Option/LCD_Text");
      for (const char* field : {"textComponent", "captionText", "itemText"}) {
        const Json& f = Fields(c);
        if (auto it = f.find(field); it != f.end() && it->is_object() && it->contains("ref") && (*it)["ref"].is_string()) {
          const std::string root = path.substr(0, path.find('/'));
          out.insert(root + "/" + (*it)["ref"].get<std::string>());
        }
      }
    }
  });
  return out;
}

// Whether a node or a node below it shows something that says what the widget does.
bool ShowsLabel(const Json& node, const std::string& path, const std::string& file, const std::set<std::string>& filled) {
  for (const Json& c : node.value("components", Json::array())) {
    const Kind& kind = KindOf(TypeOf(c));
    const Json& f = Fields(c);
    if (kind.text) {
      if (!Blank(f.value("text", std::string())) || !Blank(TermOf(node))) return true;
      if (filled.count(path) || FilledByCode().count(file + " " + path)) return true;
    }
    if (kind.localize && !Blank(f.value("term", std::string()))) return true;
    if (kind.image) {
      auto sprite = f.find("sprite");
      auto texture = f.find("texture");
      if ((sprite != f.end() && !sprite->is_null()) || (texture != f.end() && !texture->is_null())) return true;
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it) {
      const std::string name = child.value("name", std::string("GameObject"));
      if (ShowsLabel(child, path + "/" + name, file, filled)) return true;
    }
  return false;
}

bool IsUiTree(const Json& root) {
  for (const Json& c : root.value("components", Json::array()))
    if (TypeOf(c) == "RectTransform") return true;
  return false;
}

TEST(Content, EveryInteractiveWidgetIsLabelled) {
  Faults faults;
  for (const Tree& tree : Trees()) {
    const std::set<std::string> filled = WidgetFilledTexts(tree);
    WalkTree(tree, [&](const Json& node, const std::string& path) {
      bool ui = false, interactive = false;
      std::string type;
      for (const Json& c : node.value("components", Json::array())) {
        if (TypeOf(c) == "RectTransform") {
          ui = true;
          // A popup's blocker fills the screen: a tap beside the window needs no words.
          const Json& f = Fields(c);
          if (f.value("anchorMin", Json()) == Json::array({0, 0}) && f.value("anchorMax", Json()) == Json::array({1, 1})) return;
        }
        const Kind& kind = KindOf(TypeOf(c));
        // A list scrolls what it shows; a bar that shows progress takes no tap.
        if (TypeOf(c) == "ScrollRect" || (kind.selectable && Fields(c).value("interactable", true) == false)) continue;
        if (kind.interactive && !interactive) {
          interactive = true;
          type = TypeOf(c);
        }
      }
      if (!ui || !interactive) return;
      if (!ShowsLabel(node, path, tree.file, filled))
        faults.Add(tree.file, path, type + " has no text, placeholder or sprite that says what it does");
    });
  }
  EXPECT_TRUE(faults.lines.empty()) << faults.Report();
}

TEST(Content, EveryStaticTextShowsAKey) {
  Faults faults;
  for (const Tree& tree : Trees()) {
    const std::set<std::string> filled = WidgetFilledTexts(tree);
    WalkTree(tree, [&](const Json& node, const std::string& path) {
      for (const Json& c : node.value("components", Json::array())) {
        if (!KindOf(TypeOf(c)).text) continue;
        const std::string text = Fields(c).value("text", std::string());
        const bool listed = filled.count(path) || FilledByCode().count(tree.file + " " + path);
        if (HasLocalize(node)) {
          if (Blank(TermOf(node))) faults.Add(tree.file, path, "Localize has no key");
        } else if (Blank(text)) {
          if (!listed) faults.Add(tree.file, path, TypeOf(c) + " is empty and shows no key");
        } else if (!Wordless(text) && !Acronym(text) && !listed) {
          faults.Add(tree.file, path, TypeOf(c) + " shows \"" + text + "\" without a key");
        }
      }
    });
  }
  EXPECT_TRUE(faults.lines.empty()) << faults.Report();
}

// Keys that content names in other fields: the mascot dialogues' messages, a part's label and a circuit
// part's wiring hint (code shows their texts).
void DataKeys(const Json& j, const std::set<std::string>& fields, const std::string& file,
              std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (fields.count(it.key()) && it->is_string() && !it->get<std::string>().empty())
        out.emplace_back(file, it->get<std::string>());
      DataKeys(*it, fields, file, out);
    }
  } else if (j.is_array()) {
    for (const Json& v : j) DataKeys(v, fields, file, out);
  }
}

TEST(Content, EveryKeyHasItsKoreanAndEnglishText) {
  Faults faults;
  const Pack& pack = LanguagePack();
  auto check = [&](const std::string& file, const std::string& object, const std::string& key) {
    auto it = pack.texts.find(key);
    if (it == pack.texts.end()) return faults.Add(file, object, "key \"" + key + "\" is not in the language pack");
    if (Blank(it->second.first)) faults.Add(file, object, "key \"" + key + "\" has no Korean text");
    if (Blank(it->second.second)) faults.Add(file, object, "key \"" + key + "\" has no English text");
  };
  for (const Tree& tree : Trees())
    WalkTree(tree, [&](const Json& node, const std::string& path) {
      const std::string term = TermOf(node);
      if (!Blank(term)) check(tree.file, path, term);
    });
  static const std::set<std::string> keyFields = {"circuitDescription", "localizeKey"};
  for (const Entry& e : Catalogue()) {
    if (e.file.size() < 5 || e.file.compare(e.file.size() - 5, 5, ".json") != 0) continue;
    std::vector<std::pair<std::string, std::string>> keys;
    const Json data = Json::parse(ReadFile(AssetsDir() / e.file), nullptr, false);
    DataKeys(data, keyFields, e.file, keys);
    if (e.type == "Dialogue") DataKeys(data, {"message"}, e.file, keys);
    for (const auto& [file, key] : keys) check(file, "a named key", key);
  }
  for (const std::string& key : pack.repeated) faults.Add("Data/Common/LanguagePack.csv", key, "has more than one row");
  for (const auto& [key, texts] : pack.texts) {
    if (Blank(texts.first)) faults.Add("Data/Common/LanguagePack.csv", key, "has no Korean text");
    // A language's own name reads the same in every language.
    else if (texts.first == texts.second && !Wordless(texts.second) && !Acronym(texts.second) &&
             key.rfind("label_language_", 0) != 0)
      faults.Add("Data/Common/LanguagePack.csv", key, "repeats the English \"" + texts.second + "\" as its Korean text");
    if (Blank(texts.second)) faults.Add("Data/Common/LanguagePack.csv", key, "has no English text");
  }
  EXPECT_TRUE(faults.lines.empty()) << faults.Report();
}

// ---- layout ----

// The template with only what lays out, draws and takes the pointer: views and controllers stay out,
// so no feature code runs while the screen is measured.
Json LayoutCopy(const Json& node) {
  Json copy = Json::object();
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "components" && it.key() != "children") copy[it.key()] = *it;
  Json components = Json::array();
  for (const Json& c : node.value("components", Json::array()))
    if (KindOf(TypeOf(c)).keepForLayout) components.push_back(c);
  copy["components"] = components;
  Json children = Json::array();
  for (const Json& child : node.value("children", Json::array())) children.push_back(LayoutCopy(child));
  copy["children"] = children;
  return copy;
}

struct ScreenSize {
  int width, height;
  float dpi;
  const char* name;
};
constexpr ScreenSize SCREENS[] = {{1920, 1080, 160, "tablet 1920x1080@160"}, {2340, 1080, 440, "phone 2340x1080@440"}};

std::string PathOf(engine::Transform* t, engine::Transform* root) {
  std::string path = t->gameObject()->name;
  while (t != root && t->parent()) {
    t = t->parent();
    path = (t == root ? std::string(t->gameObject()->name) : t->gameObject()->name) + "/" + path;
  }
  const std::string clone = "(Clone)";
  if (size_t at = path.find(clone); at != std::string::npos && at < path.find('/')) path.erase(at, clone.size());
  return path;
}

// Every active object below root that takes the pointer, with its widget's type.
void Interactive(engine::Transform* t, std::vector<std::pair<engine::GameObject*, std::string>>& out) {
  engine::GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    auto* behaviour = dynamic_cast<engine::Behaviour*>(c.get());
    if (behaviour && !behaviour->enabled()) continue;
    if (auto* s = dynamic_cast<engine::Selectable*>(c.get())) {
      if (!s->IsInteractable()) continue;
      out.emplace_back(go, engine::ComponentRegistry::NameOf(*c));
      break;
    }
    if (dynamic_cast<engine::IPointerClick*>(c.get()) || dynamic_cast<engine::IPointerDown*>(c.get()) ||
        dynamic_cast<engine::IBeginDrag*>(c.get())) {
      if (dynamic_cast<engine::ScrollRect*>(c.get())) continue;  // a list scrolls under its items
      out.emplace_back(go, engine::ComponentRegistry::NameOf(*c));
      break;
    }
  }
  for (int i = 0; i < t->childCount(); ++i) Interactive(t->GetChild(i), out);
}

// Whether the object lies inside a scroll view's content: it moves into sight by scrolling.
bool InScrolledContent(engine::Transform* t) {
  for (engine::Transform* p = t->parent(); p; p = p->parent())
    if (p->gameObject()->GetComponent<engine::ScrollRect>()) return true;
  return false;
}

engine::Rect ScreenRect(engine::GameObject* go) {
  auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
  engine::Rect r = rt->rect();
  engine::Vector3 a = rt->TransformPoint(engine::Vector3(r.xMin(), r.yMin(), 0));
  engine::Vector3 b = rt->TransformPoint(engine::Vector3(r.xMax(), r.yMax(), 0));
  return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
  return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 &&
         std::abs(a.height - b.height) < 1 && a.width > 0 && a.height > 0;
}

// Whether what took the tap belongs to a screen-wide layer above the widget: an in-page popup or a
// tutorial dims the page under it by design.
bool Overlay(engine::Transform* hit, engine::Transform* root, const ScreenSize& screen) {
  for (engine::Transform* t = hit; t && t != root; t = t->parent()) {
    if (!dynamic_cast<engine::RectTransform*>(t)) continue;
    const engine::Rect r = ScreenRect(t->gameObject());
    if (r.width >= screen.width * 0.95f && r.height >= screen.height * 0.95f) return true;
  }
  return false;
}

// The active widgets below scope, measured where they show. For the whole screen (part null) each must
// lie on the screen, have something at its centre and be covered only by a screen-wide layer. For a part
// that code shows later (a panel or a popup window inactive in the template), shown alone, only a cover
// from inside the part counts: what lies outside may cover it by design (the panel it replaces).
// In both, no two of them share a rect.
void CheckWidgets(const Tree& tree, engine::Transform* scope, engine::Transform* part, engine::Transform* root,
                  const ScreenSize& screen, Faults& faults) {
  std::vector<std::pair<engine::GameObject*, std::string>> widgets;
  Interactive(scope, widgets);
  const std::string where = (part ? " when \"" + PathOf(part, root) + "\" shows," : std::string()) + " at the " + screen.name;
  for (size_t i = 0; i < widgets.size(); ++i) {
    engine::GameObject* go = widgets[i].first;
    const std::string path = PathOf(go->transform(), root);
    std::optional<engine::Vector2> centre = engine::ui::ScreenCentre(go);
    if (!part && !centre) continue;
    if (InScrolledContent(go->transform())) continue;
    const engine::Rect rect = ScreenRect(go);
    // A closed drawer or a toast before it slides in lies wholly off the screen: nobody sees it.
    if (!part && (rect.xMax() <= 0 || rect.yMax() <= 0 || rect.xMin() >= screen.width || rect.yMin() >= screen.height)) continue;
    // A popup's blocker and a page's background take the taps beside the window; the window is on top.
    if (rect.width >= screen.width * 0.95f && rect.height >= screen.height * 0.95f) continue;
    for (size_t k = i + 1; k < widgets.size(); ++k) {
      engine::GameObject* other = widgets[k].first;
      if (other->transform()->IsChildOf(go->transform()) || go->transform()->IsChildOf(other->transform())) continue;
      if (SameRect(rect, ScreenRect(other)))
        faults.Add(tree.file, path, widgets[i].second + " shares its rect with \"" + PathOf(other->transform(), root) + "\"" + where);
    }
    // A slider is dragged by its handle.
    if (auto* slider = go->GetComponent<engine::Slider>(); slider && slider->handleRect)
      if (std::optional<engine::Vector2> handle = engine::ui::ScreenCentre(slider->handleRect->gameObject())) centre = handle;
    if (!centre) continue;
    if (!part && (centre->x < 0 || centre->y < 0 || centre->x > screen.width || centre->y > screen.height)) {
      faults.Add(tree.file, path, widgets[i].second + " is cut by the screen's edge" + where);
      continue;
    }
    engine::PointerEventData probe;
    probe.position = *centre;
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(probe, hits);
    engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (!top) {
      if (!part) faults.Add(tree.file, path, widgets[i].second + " has nothing to tap at its centre" + where);
    } else if (!top->transform()->IsChildOf(go->transform()) && (!part || top->transform()->IsChildOf(part)) &&
               !Overlay(top->transform(), part ? part : root, screen)) {
      faults.Add(tree.file, path, widgets[i].second + " is covered by \"" + PathOf(top->transform(), root) + "\"" + where);
    }
  }
}

// The inactive objects right below active ones.
void ShownLater(engine::Transform* t, std::vector<engine::Transform*>& out) {
  for (int i = 0; i < t->childCount(); ++i) {
    engine::Transform* child = t->GetChild(i);
    if (!child->gameObject()->activeSelf())
      out.push_back(child);
    else
      ShownLater(child, out);
  }
}

void CheckLayout(const Tree& tree, const Json& root, const ScreenSize& screen, Faults& faults) {
  engine::Loop::Reset();
  engine::Screen::SetResolution(screen.width, screen.height);
  engine::Screen::SetDpi(screen.dpi);
  engine::GameObject* canvas = engine::GameObject::Create("MainCanvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = KIVO::Core::MAIN_CANVAS_MATCH_WIDTH_OR_HEIGHT;
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::Template copy(std::make_shared<const Json>(LayoutCopy(root)), root.value("name", std::string()));
  engine::GameObject* made = engine::Instantiate(copy, canvas->transform());
  engine::Loop::RunFrames(2);
  engine::Canvas::ForceUpdateCanvases();
  CheckWidgets(tree, made->transform(), nullptr, made->transform(), screen, faults);

  std::vector<engine::Transform*> later;
  ShownLater(made->transform(), later);
  for (engine::Transform* part : later) {
    part->gameObject()->SetActive(true);
    engine::Loop::RunFrames(1);
    engine::Canvas::ForceUpdateCanvases();
    CheckWidgets(tree, part, part, made->transform(), screen, faults);
    part->gameObject()->SetActive(false);
  }
}

TEST(Content, EveryInteractiveWidgetCanBeTappedAtBothScreens) {
  engine::Log::SetConsoleEnabled(false);
  Faults faults;
  for (const Tree& tree : Trees()) {
    if (tree.scene) continue;
    for (const Json* root : tree.roots) {
      if (!IsUiTree(*root)) continue;
      for (const ScreenSize& screen : SCREENS) CheckLayout(tree, *root, screen, faults);
    }
  }
  engine::Loop::Reset();
  engine::Screen::SetResolution(1920, 1080);
  engine::Screen::SetDpi(160);
  EXPECT_TRUE(faults.lines.empty()) << faults.Report();
}

// ---- sketches ----

struct Sketch {
  std::string file, where, code;
};

void FindSketches(const Json& j, const std::string& file, const std::string& where, std::vector<Sketch>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) FindSketches(*it, file, where + "/" + it.key(), out);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) FindSketches(j[i], file, where + "[" + std::to_string(i) + "]", out);
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.find("void setup") != std::string::npos && s.find("void loop") != std::string::npos) out.push_back({file, where, s});
  }
}

std::vector<Sketch> Sketches() {
  std::vector<Sketch> out;
  for (const auto& item : fs::recursive_directory_iterator(AssetsDir())) {
    if (!item.is_regular_file()) continue;
    const fs::path& p = item.path();
    const std::string rel = fs::relative(p, AssetsDir()).generic_string();
    if (p.extension() == ".json") {
      FindSketches(Json::parse(ReadFile(p), nullptr, false), rel, "", out);
    } else if (p.extension() == ".ino") {
      out.push_back({rel, "", ReadFile(p)});
    }
  }
  return out;
}

TEST(Content, EverySketchRunsCleanForThreeSeconds) {
  Faults faults;
  const std::vector<Sketch> sketches = Sketches();
  EXPECT_FALSE(sketches.empty());
  for (const Sketch& sketch : sketches) {
    engine::Loop::Reset();
    std::ostringstream log;
    std::set<std::string> states;
    Simulation::CommandFrame frame({Simulation::CommandFrame::DEFAULT_FRAME_MS, 3000.0, false}, log);
    Simulation::SketchRunner::Output output;
    output.serial = [](const std::string&) {};
    output.trace = [&states](const std::string& event) {
      if (event.rfind("input ", 0) == 0 || event == "pause" || event.find(" mode ") != std::string::npos) return;
      states.insert(event);
    };
    Simulation::SketchRunner runner(output);
    std::string error;
    if (!runner.LoadBoard("", error)) {
      faults.Add(sketch.file, sketch.where, "the test board does not load: " + error);
      continue;
    }
    // A learner presses the switch and sends a letter, so that sketches waiting for input act too.
    for (auto [ms, text] : {std::pair{1000, "press 2"}, {1000, "type r"}, {2000, "release 2"}, {2000, "type b"}}) {
      std::optional<Simulation::RunAction> action = Simulation::ParseRunAction(ms, text, error);
      if (action && runner.Check(*action, error)) frame.At(action->atMs, [&runner, a = *action] { runner.Apply(a); });
    }
    runner.Start(engine::text::ToUtf16(sketch.code));
    if (!StartSimulation::SimulationBase::SketchParsed()) {
      frame.FlushLog();
      faults.Add(sketch.file, sketch.where, "does not parse: " + log.str());
      continue;
    }
    frame.Run();
    frame.FlushLog();
    StartSimulation::SimulationBase::Pause();
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);)
      if (line.find("error: ") != std::string::npos) {
        faults.Add(sketch.file, sketch.where, "logs \"" + line + "\"");
        break;
      }
    if (states.size() < 2) faults.Add(sketch.file, sketch.where, "changes nothing on the board in 3 s");
  }
  engine::Loop::Reset();
  EXPECT_TRUE(faults.lines.empty()) << faults.Report();
}

// ---- fields ----

// Reads fields as the template reader does and records every name a component asks for.
class RecordingReader : public engine::FieldVisitor {
 public:
  explicit RecordingReader(const Json& fields) {
    stack_.push_back(&fields);
    paths_.push_back("");
  }
  bool IsReading() const override { return true; }
  bool Enter(std::string_view name) override {
    const Json& top = *stack_.back();
    if (!top.is_object()) return false;
    auto it = top.find(std::string(name));
    if (it == top.end()) return false;
    stack_.push_back(&*it);
    paths_.push_back(paths_.back() + "/" + std::string(name));
    read.insert(paths_.back());
    return true;
  }
  bool EnterIndex(size_t i) override {
    const Json& top = *stack_.back();
    if (!top.is_array() || i >= top.size()) return false;
    stack_.push_back(&top[i]);
    paths_.push_back(paths_.back() + "[]");
    read.insert(paths_.back());
    return true;
  }
  void Leave() override {
    stack_.pop_back();
    paths_.pop_back();
  }
  size_t List(size_t) override { return stack_.back()->is_array() ? stack_.back()->size() : 0; }
  void Primitive(bool& v) override { Inner().Primitive(v); }
  void Primitive(int& v) override { Inner().Primitive(v); }
  void Primitive(int64_t& v) override { Inner().Primitive(v); }
  void Primitive(float& v) override { Inner().Primitive(v); }
  void Primitive(double& v) override { Inner().Primitive(v); }
  void Primitive(std::string& v) override { Inner().Primitive(v); }
  void Primitive(engine::Vector2& v) override { Inner().Primitive(v); }
  void Primitive(engine::Vector3& v) override { Inner().Primitive(v); }
  void Primitive(engine::Vector4& v) override { Inner().Primitive(v); }
  void Primitive(engine::Color& v) override { Inner().Primitive(v); }
  void Primitive(engine::Quaternion& v) override { Inner().Primitive(v); }
  void ObjectRef(engine::Object*& o, bool (*)(const engine::Object*), bool) override { o = nullptr; }
  void AssetRef(std::shared_ptr<void>& asset, std::type_index) override { asset = nullptr; }
  void Listeners(std::vector<engine::PersistentCall>&) override {}

  std::set<std::string> read;

 private:
  engine::detail::JsonFieldReader& Inner() {
    inner_ = std::make_unique<engine::detail::JsonFieldReader>(*stack_.back(), ctx_);
    return *inner_;
  }
  std::vector<const Json*> stack_;
  std::vector<std::string> paths_;
  engine::detail::ReadContext ctx_;
  std::unique_ptr<engine::detail::JsonFieldReader> inner_;
};

bool ReadBelow(const std::set<std::string>& read, const std::string& prefix) {
  auto it = read.lower_bound(prefix);
  return it != read.end() && it->rfind(prefix, 0) == 0;
}

// Names under path that no component asked for. An object is a record only when something below it was
// read; otherwise it is one value (a reference, an asset, a colour, a listener).
void Unread(const Json& j, const std::string& path, const std::set<std::string>& read, std::vector<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string p = path + "/" + it.key();
      if (!read.count(p)) {
        out.push_back(p.substr(1));
        continue;
      }
      if ((it->is_object() && ReadBelow(read, p + "/")) || (it->is_array() && ReadBelow(read, p + "[]/")))
        Unread(*it, p, read, out);
    }
  } else if (j.is_array()) {
    for (const Json& item : j)
      if (item.is_object() && ReadBelow(read, path + "[]/")) Unread(item, path + "[]", read, out);
  }
}

const std::set<std::string> NODE_KEYS = {"name", "active", "layer", "tag", "components", "children"};
const std::set<std::string> POSE_KEYS = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta",
                                         "localPosition", "localEulerAngles", "localRotation", "localScale"};

TEST(Content, EveryTemplateFieldIsRead) {
  engine::Log::SetConsoleEnabled(false);
  Faults faults;
  engine::Loop::Reset();
  engine::GameObject* holder = engine::GameObject::Create("FieldProbe");
  holder->SetActive(false);
  for (const Tree& tree : Trees()) {
    WalkTree(tree, [&](const Json& node, const std::string& path) {
      for (auto it = node.begin(); it != node.end(); ++it)
        if (!NODE_KEYS.count(it.key())) faults.Add(tree.file, path, "\"" + it.key() + "\" is no object key");
      for (const Json& c : node.value("components", Json::array())) {
        const std::string type = TypeOf(c);
        for (auto it = c.begin(); it != c.end(); ++it)
          if (it.key() != "type" && it.key() != "fields") faults.Add(tree.file, path, type + ": \"" + it.key() + "\" is no component key");
        const Json& fields = Fields(c);
        if (type == "Transform" || type == "RectTransform") {
          for (auto it = fields.begin(); it != fields.end(); ++it)
            if (!POSE_KEYS.count(it.key())) faults.Add(tree.file, path, type + " reads no \"" + it.key() + "\"");
          continue;
        }
        std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(type);
        if (!made) {
          faults.Add(tree.file, path, "no component type \"" + type + "\"");
          continue;
        }
        if (fields.empty()) continue;
        engine::Component* component = holder->Attach(std::move(made));
        RecordingReader reader(fields);
        engine::Guard([&] { engine::FieldsRegistry::Visit(*component, reader); }, "content check");
        if (auto* serializable = dynamic_cast<engine::Serializable*>(component))
          engine::Guard([&] { serializable->Fields(reader); }, "content check");
        std::vector<std::string> unread;
        Unread(fields, "", reader.read, unread);
        for (const std::string& name : unread) faults.Add(tree.file, path, type + " reads no \"" + name + "\"");
      }
    });
  }
  engine::Loop::Reset();
  EXPECT_TRUE(faults.lines.empty()) << faults.Report();
}

}  // namespace
