/*
 * Loads the parts catalogue and its picture atlas, fills in a part card, and runs the detail page
 * that puts one part's model into the scene. The model's Initialize starts a single task that
 * reads and checks the data file and asks for the atlas only once the list is good. Load failures
 * are logged inside that task, so callers judge by the data and not by the task. The card finds
 * its widgets by path in Awake, and its setters skip those that are missing. The detail page's
 * button reaches the controller through a function the controller sets on the page.
 */
#include "makerspace/exploring/parts/PartsView.h"

#include <exception>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/log/Log.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Layout.h"

namespace KIVO {

// ---- catalogue ----

std::optional<std::vector<MakerSpacePartData>> Model_3DPartsView::ParsePartData(const std::string& text, std::string& error) {
  // With false a bad text gives a discarded value instead of an exception.
  nlohmann::json root = engine::ParseJson<nlohmann::json>(text, false);
  if (root.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!root.is_object() || !root.contains("makerSpacePartsData") || !root["makerSpacePartsData"].is_array()) {
    error = "no \"makerSpacePartsData\" array";
    return std::nullopt;
  }
  Wrapper<MakerSpacePartData> wrapper;
  // One malformed entry rejects the whole file; the parts read before it are dropped.
  for (const nlohmann::json& entry : root["makerSpacePartsData"]) {
    if (!entry.is_object()) {
      error = "a part that is not an object";
      return std::nullopt;
    }
    MakerSpacePartData part;
    // Read by key name; an absent key stays empty, a key of another kind is a malformed file.
    for (auto [key, field] : {std::pair{"name", &part.name}, std::pair{"explain", &part.explain},
                              std::pair{"thumbnail_path", &part.thumbnail_path}, std::pair{"model_path", &part.model_path}}) {
      // Null counts as absent: {"name": null} gives an empty name, while {"name": 3} fails the
      // file.
      if (!entry.contains(key) || entry[key].is_null()) continue;
      if (!entry[key].is_string()) {
        error = std::string("a part's \"") + key + "\" is not a string";
        return std::nullopt;
      }
      *field = entry[key].get<std::string>();
    }
    wrapper.makerSpacePartsData.push_back(std::move(part));
  }
  // A member is not moved implicitly on return, so without std::move the list would be copied.
  return std::move(wrapper.makerSpacePartsData);
}

void Model_3DPartsView::Initialize() {
  engine::Task<> load = LoadPartData();
  // Kept for IsLoadingDatasCompleted to poll; nothing awaits the task.
  loadDataTask = load;
  load.Forget();
}

engine::Task<> Model_3DPartsView::LoadPartData() {
  // The model may be destroyed while the load is suspended, so self is tested after the wait,
  // before any member is touched.
  engine::Ref<Model_3DPartsView> self(this);
  // Every failure ends here, logged: the task always completes, and the list stays empty.
  try {
    auto load = ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(DATA_ADDRESS, true);
    std::shared_ptr<engine::TextAsset> file = co_await load;
    if (!self) co_return;
    if (!file) throw std::runtime_error("the file did not load");
    std::string error;
    std::optional<std::vector<MakerSpacePartData>> parts = ParsePartData(file->text, error);
    if (!parts) throw std::runtime_error(error);
    // Assigned only after the whole file has parsed, so a partial list is never seen.
    self->MakerSpacePartDatas = std::move(*parts);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The parts catalogue did not load: ") + e.what());
    co_return;
  }
  if (!self) co_return;
  co_await self->LoadPartImages();
}

engine::Task<> Model_3DPartsView::LoadPartImages() {
  engine::Ref<Model_3DPartsView> self(this);
  // Has its own handler: without the atlas the list stays usable and GetPartImage returns null.
  try {
    auto load = ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(ATLAS_ADDRESS, true);
    std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
    if (self) self->partImage = std::move(atlas);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The parts atlas did not load: ") + e.what());
  }
}

std::shared_ptr<engine::Sprite> Model_3DPartsView::GetPartImage(const std::string& name) const {
  return partImage ? partImage->GetSprite(name) : nullptr;
}

// ---- part card ----

void PartBase::Awake() {
  GameObjectExtension::LinkComponent(transform(), "Image_thumbnail", image_thumbnail);
  GameObjectExtension::LinkComponent(transform(), "Image_text/Typography", text_name);
  if (text_name && text_name->transform()->parent())
    textBox = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(text_name->transform()->parent()));
}

void PartBase::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image_thumbnail) image_thumbnail->sprite = std::move(sprite);
}

void PartBase::SetName(const std::string& name) {
  if (!text_name) return;
  text_name->text = name;
  // A width of 250 leaves the box automatic, 300 fixes its size, and 450 also turns on auto
  // sizing.
  if (text_name->preferredWidth() <= MAXIMUM_PREFERRED_TEXT_WIDTH || !textBox) return;
  // The fitter has to let go of both axes first, or the next layout would overwrite the fixed
  // size.
  if (auto* fitter = textBox->gameObject()->GetComponent<engine::ContentSizeFitter>()) {
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::UNCONSTRAINED;
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::UNCONSTRAINED;
  }
  textBox->sizeDelta = {MAXIMUM_TEXT_BOX_WIDTH, MAXIMUM_TEXT_BOX_HEIGHT};
  if (text_name->preferredWidth() > BESTFIT_THRESHOLD) text_name->enableAutoSizing = true;
}

// Changes the name's width without choosing the box again, so it belongs before SetName.
void PartBase::SetFont(std::shared_ptr<engine::FontAsset> font) {
  if (text_name) {
    text_name->font = std::move(font);
    text_name->fontSize = 36;
    text_name->fontSizeMax = 36;
  }
  if (!textBox) return;
  if (auto* layout = textBox->gameObject()->GetComponent<engine::HorizontalLayoutGroup>()) {
    layout->padding.top = 0;
    layout->padding.bottom = 0;
  }
}

// ---- detail page ----

void Page_PartsDetailView::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("button_close", button_close);
}

void Page_PartsDetailView::Initialize() { BindClick(button_close.Get(), this, &Page_PartsDetailView::OnClickClose); }

void Controller_PartsDetailView::Initialize() {
  Page_PartsDetailView* page = page_partsDetailView.Get();
  if (!page) return;
  engine::Ref<Controller_PartsDetailView> self(this);
  // The page holds this function, so it captures a Ref that can tell when the controller is gone.
  page->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
}

void Controller_PartsDetailView::OnOpen(const engine::Args& args) {
  // A missing argument or one of another type becomes null; the page then stays open without a
  // model and the event is still sent.
  std::shared_ptr<engine::Template> model = args.Get<std::shared_ptr<engine::Template>>(0).value_or(nullptr);
  if (model) {
    // A free object of the current scene, whatever pose its template has.
    engine::GameObject* part = engine::Instantiate(*model);
    if (part) {
      part->transform()->SetPosition(engine::Vector3{0, 0, 0});
      part->transform()->SetRotation(engine::Quaternion::Euler(FIRSTROTATION_X, FIRSTROTATION_Y, FIRSTROTATION_Z));
    }
  } else {
    engine::Log::Error("The part detail page was opened without a model template.");
  }
  const int stepId = args.Get<int>(1).value_or(0);
  AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT, AnalyticsManager::Parameter("stepId", stepId));
}

void Controller_PartsDetailView::OnClickClose() {
  // The model is a free object of the scene, not a child of the page, so it is the scene load that
  // removes it.
  UIManager::Instance()->CloseFrame(true);
  ResourceManager::Instance()->LoadSceneAsync("Scenes/Lobby", nullptr).Forget();
}

}  // namespace KIVO
