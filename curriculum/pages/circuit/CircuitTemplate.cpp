/*
 * Runs the page on which a circuit is assembled part by part. On opening, the controller waits for
 * the part-button template, loads the circuit at the given path, places it, loads the part records
 * and builds the buttons; only then does it set up the item container and listen to its events.
 * Button clicks step the container forwards or back and refresh the progress bar, and assembled
 * parts can bring up tool tips. The model keeps shown tutorials and already assembled parts in
 * Prefs. Loading runs in coroutines, so objects are held by Ref and looked up again after waits.
 */
#include "curriculum/pages/circuit/CircuitTemplate.h"

#include <exception>

#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

namespace {

// An unlinked object is skipped, so callers need no check of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// Switches the component's whole game object, so its children appear and disappear with it.
template <class T>
void ShowComponent(const engine::Ref<T>& component, bool on) {
  if (component) component->gameObject()->SetActive(on);
}

}  // namespace

// Copies the whole template but keeps only the child at index, moved under parent; the rest is
// destroyed with the holder. With index 0 and three children, the first is kept and two go. A bad
// index is logged and gives null.
engine::GameObject* PlaceTemplateChild(const engine::Template& original, int index, engine::Transform* parent) {
  // The copy is built under an inactive holder, so nothing of it wakes before it is in place.
  engine::GameObject* holder = engine::GameObject::Create("TemplateHolder");
  holder->SetActive(false);
  engine::GameObject* copy = engine::Instantiate(original, holder->transform());
  engine::Transform* child = copy && index >= 0 && index < copy->transform()->childCount()
                                 ? copy->transform()->GetChild(index)
                                 : nullptr;
  // The child must leave the holder before the holder is destroyed, or it would be destroyed too.
  // Passing false keeps its local placement relative to the new parent.
  if (child) child->SetParent(parent, false);
  else engine::Log::Error("The template " + original.name() + " has no child " + std::to_string(index));
  engine::Object::Destroy(holder);
  return child ? child->gameObject() : nullptr;
}

// ---- view ----

void SubPage_CircuitTemplate::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/CircuitButtons/Button_DisAssemble",
                                     button_disAssemble);
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/CircuitButtons/Button_Assemble", button_assemble);
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/CircuitButtons/Button_Rotate", button_rotate);
  GameObjectExtension::LinkComponent(root, "Slider_AssembleProgress", slider_assembleProgress);
  GameObjectExtension::LinkGameObject(root, "CircuitModuleItemContainer/PartsCreatorArea", partsCreatorArea);
  GameObjectExtension::LinkGameObject(root, "Text_noCircuit", noCircuitAlarm);
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer", circuitModuleItemContainer);
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/Image_TooltipBlur", image_tooltipBlur);
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/ScrollRect_Tooltip", scrollRect_tooltip);
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/ScrollRect_Tooltip/ToolTipContainer",
                                     tooltipContainer);
  // The scroll area and its container are linked a second time as rect transforms, because
  // SetTooltipBlur compares their heights.
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/ScrollRect_Tooltip", scrollRectRectTransform);
  GameObjectExtension::LinkComponent(root, "CircuitModuleItemContainer/ScrollRect_Tooltip/ToolTipContainer",
                                     tooltipContainerRectTransform);
  KIVO::BindClick(button_disAssemble.Get(), this, &SubPage_CircuitTemplate::OnClickDisAssemble);
  KIVO::BindClick(button_assemble.Get(), this, &SubPage_CircuitTemplate::OnClickAssemble);
  KIVO::BindClick(button_rotate.Get(), this, &SubPage_CircuitTemplate::OnClickRotate);
}

// Must run before CopyModuleItem, which needs the Content parent linked here. chapterCircuit stays
// unset if the circuit area or the template's first child is missing, and OpenSequence tests it to
// decide whether to go on.
void SubPage_CircuitTemplate::LoadAndSetChapterData(const engine::Template& circuitTemplate) {
  GameObjectExtension::LinkComponent(transform(), "CircuitModuleItemContainer/PartsCreatorArea/ScrollRect_ModuleItems/Content",
                                     chapterModuleItems);
  engine::Ref<engine::Transform> area;
  GameObjectExtension::LinkComponent(transform(), "CircuitModuleItemContainer/CircuitArea/Circuit", area);
  if (!area) return;
  if (engine::GameObject* placed = PlaceTemplateChild(circuitTemplate, 0, area.Get()))
    chapterCircuit = placed->transform();
}

void SubPage_CircuitTemplate::HideNoCircuitText() { Show(noCircuitAlarm, false); }

// Gives 0 without a circuit, so a loop over the parts simply does not run.
int SubPage_CircuitTemplate::GetChapterCircuitChildCount() const {
  return chapterCircuit ? chapterCircuit->childCount() : 0;
}

engine::Transform* SubPage_CircuitTemplate::GetModuleItem(int index) const {
  if (!chapterCircuit || index < 0 || index >= chapterCircuit->childCount()) return nullptr;
  return chapterCircuit->GetChild(index);
}

// Needs partPrefab, set by OpenSequence, and chapterModuleItems, set by LoadAndSetChapterData;
// gives null without either. The copy is switched on explicitly, so a template stored inactive
// still gives a visible button.
KIVO::ModuleItem* SubPage_CircuitTemplate::CopyModuleItem() {
  if (!partPrefab || !chapterModuleItems) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*partPrefab, chapterModuleItems.Get());
  if (!copy) return nullptr;
  copy->SetActive(true);
  return copy->GetComponent<KIVO::ModuleItem>();
}

void SubPage_CircuitTemplate::SetAssembleProgressPercent(float percent) {
  if (slider_assembleProgress) slider_assembleProgress->SetValue(percent);
}

// The blur shows once the tool tips come within the set distance of filling the scroll area. With
// a distance of 20 and an area 300 high, a container of 280 shows it and one of 279 hides it.
// SetActive is called only when the state has to change.
void SubPage_CircuitTemplate::SetTooltipBlur() {
  if (!image_tooltipBlur || !scrollRectRectTransform || !tooltipContainerRectTransform) return;
  const float h = scrollRectRectTransform->rect().height;
  const float c = tooltipContainerRectTransform->rect().height;
  engine::GameObject* blur = image_tooltipBlur->gameObject();
  const float d = TOOLTIP_BLURIMAGE_ACTIVE_EXPANSION_DISTANCE;
  if (blur->activeSelf() && h > c + d) blur->SetActive(false);
  else if (!blur->activeSelf() && h <= c + d) blur->SetActive(true);
}

void SubPage_CircuitTemplate::SetActivePartsCreatorArea(bool isActive) { Show(partsCreatorArea, isActive); }

void SubPage_CircuitTemplate::SetActiveAssembleButtons(bool isActive) {
  ShowComponent(button_assemble, isActive);
  ShowComponent(button_disAssemble, isActive);
}

// ---- model ----

void Model_CircuitTemplate::Initialize() {
  LoadCompleteTutorialData();
  // These names are compared exactly, including case, with the part names the container reports;
  // other parts get no tool tip.
  toolTipParts = {"Breadboard", "Servomotor", "NeoPixel"};
  LoadPartPrefab();
}

// A key that was never written reads as "false", so the tutorial is due on a first run. Any stored
// value other than "false" counts as done.
void Model_CircuitTemplate::LoadCompleteTutorialData() {
  ShouldShowCircuitTutorial = engine::Prefs::GetString(CIRCUIT_TUTORIAL_KEY, "false") == "false";
  ShouldShowCircuitListTutorial = engine::Prefs::GetString(CIRCUIT_LIST_TUTORIAL_KEY, "false") == "false";
}

void Model_CircuitTemplate::LoadPartPrefab() {
  engine::Ref<Model_CircuitTemplate> self(this);
  // The Ref is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, whereas captures would die with this local lambda when LoadPartPrefab returns.
  auto load = [](engine::Ref<Model_CircuitTemplate> self) -> engine::Task<std::shared_ptr<engine::Template>> {
    engine::Task<std::shared_ptr<engine::Template>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(PART_PREFAB_ADDRESS, true);
    std::shared_ptr<engine::Template> loaded = co_await loading;
    if (Model_CircuitTemplate* model = self.Get()) {
      model->PartPrefab = loaded;
      // Cleared together with setting the template, so OpenSequence sees that nothing is pending.
      // A load that throws never gets here and leaves a completed task behind.
      model->partPrefabLoad.reset();
    }
    co_return loaded;
  };
  engine::Task<std::shared_ptr<engine::Template>> task = load(self);
  // A load that finished at once has already set PartPrefab and cleared partPrefabLoad; storing
  // its task now would bring a finished load back.
  if (!PartPrefab) partPrefabLoad = task;
}

// Fills PartDatas, keyed by record name, and returns true only if the whole text was taken in. A
// failed load, a missing text, a repeated name or a model destroyed during the wait gives false.
engine::Task<bool> Model_CircuitTemplate::LoadPartDatas() {
  engine::Ref<Model_CircuitTemplate> self(this);
  std::shared_ptr<engine::TextAsset> text;
  // Awaited tasks are named locals: g++ 12 mishandles temporaries inside co_await expressions.
  engine::Task<std::shared_ptr<engine::TextAsset>> loading =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(PART_DATAS_ADDRESS, true);
  try {
    text = co_await loading;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The part data did not load: ") + e.what());
    co_return false;
  }
  Model_CircuitTemplate* model = self.Get();
  if (!model) co_return false;
  if (!text) {
    engine::Log::Error(std::string("The part data is missing: ") + PART_DATAS_ADDRESS);
    co_return false;
  }
  // Emptied first, or a second load would report its own earlier records as repeats.
  model->PartDatas.clear();
  for (KIVO::PartData& record : KIVO::ParsePartDatas(text->text)) {
    // One repeated name fails the whole load. Records before it stay in the map, so PartDatas must
    // not be used after a false result.
    if (model->PartDatas.count(record.name)) {
      engine::Log::Error("The part data repeats the name \"" + record.name + "\"");
      co_return false;
    }
    // The key is copied out first, so it does not depend on a record that is moved in the same
    // call.
    std::string name = record.name;
    model->PartDatas.emplace(std::move(name), std::move(record));
  }
  co_return true;
}

// Stores the value that LoadCompleteTutorialData reads as done, saves it right away and updates
// the flag in memory, so both agree without another load.
void Model_CircuitTemplate::SaveTutorialCompleteData() {
  engine::Prefs::SetString(CIRCUIT_TUTORIAL_KEY, "true");
  engine::Prefs::Save();
  ShouldShowCircuitTutorial = false;
}

void Model_CircuitTemplate::SaveCircuitListTutorialCompleteData() {
  engine::Prefs::SetString(CIRCUIT_LIST_TUTORIAL_KEY, "true");
  engine::Prefs::Save();
  ShouldShowCircuitListTutorial = false;
}

bool Model_CircuitTemplate::HasToolTip(const std::string& partName) const {
  for (const std::string& part : toolTipParts)
    if (part == partName) return true;
  return false;
}

// Only the presence of the key counts, not its value, so the 1 written by SavePartAssembled is a
// mere marker.
bool Model_CircuitTemplate::IsFirstAssembled(const std::string& partName) const {
  return !engine::Prefs::HasKey(partName + ASSEMBLED_SUFFIX);
}

void Model_CircuitTemplate::SavePartAssembled(const std::string& partName) {
  engine::Prefs::SetInt(partName + ASSEMBLED_SUFFIX, 1);
  engine::Prefs::Save();
}

// ---- controller ----

void Controller_CircuitTemplate::SetFrame(KIVO::Frame* frame) {
  // A frame of another type casts to null, and the methods that use the page then skip their work.
  subPage = engine::Ref<SubPage_CircuitTemplate>(dynamic_cast<SubPage_CircuitTemplate*>(frame));
}

void Controller_CircuitTemplate::SetModel(KIVO::Model* m) {
  model = engine::Ref<Model_CircuitTemplate>(dynamic_cast<Model_CircuitTemplate*>(m));
}

// Needs the frame to be set and its links made, because the container references are copied from
// the view here. The callbacks hold a Ref and test it, so a click or event that outlives the
// controller does nothing.
void Controller_CircuitTemplate::Initialize() {
  SubPage_CircuitTemplate* view = subPage.Get();
  if (!view) return;
  circuitModuleItemContainer = view->circuitModuleItemContainer;
  tooltipContainer = view->tooltipContainer;
  engine::Ref<Controller_CircuitTemplate> self(this);
  view->OnClickRotate = [self] {
    if (self) self->OnClickRotate();
  };
  view->OnClickDisAssemble = [self] {
    if (self) self->OnClickDisAssemble();
  };
  view->OnClickAssemble = [self] {
    if (self) self->OnClickAssemble();
  };
  if (KIVO::CircuitModuleItemContainer* container = circuitModuleItemContainer.Get())
    container->SetActiveButtonDelegate.AddListener([self](bool isActive) {
      if (self) self->SetActiveButtonDelegate(isActive);
    });
}

// The data and the completion callback are stored before OpenSequence starts, because it may read
// them before its first wait.
void Controller_CircuitTemplate::OnOpen(const engine::Args& objects) {
  if (model) model->TemplateData = RecordArgOf<CircuitTemplateData>(*this, objects, 0);
  onCompleted = CallbackArgOf(*this, objects, 1);
  openTask = OpenSequence();
}

// Each failed step ends the sequence, so the later steps and listeners are left out. A blank path
// is no failure: the circuit part is skipped, the no-circuit text is not hidden, and the closing
// steps still run.
engine::Task<> Controller_CircuitTemplate::OpenSequence() {
  engine::Ref<Controller_CircuitTemplate> self(this);
  // Waits for the part-button template only while its load is pending: a failed load ends here.
  if (Model_CircuitTemplate* m = model.Get(); m && !m->PartPrefab && m->partPrefabLoad) {
    // The task is copied because the finishing load resets partPrefabLoad. Polling for completion,
    // rather than awaiting the task itself, keeps a load error from being thrown here; the
    // PartPrefab check below reports it.
    engine::Task<std::shared_ptr<engine::Template>> loading = *m->partPrefabLoad;
    engine::Task<> loaded = engine::WaitUntil([loading] { return loading.IsCompleted(); });
    co_await loaded;
    if (!self) co_return;
  }
  Model_CircuitTemplate* m = self->model.Get();
  SubPage_CircuitTemplate* view = self->subPage.Get();
  if (!m || !view) co_return;
  if (!m->PartPrefab) {
    engine::Log::Error(std::string("The circuit page has no part-button template: ") +
                       Model_CircuitTemplate::PART_PREFAB_ADDRESS);
    co_return;
  }
  view->partPrefab = m->PartPrefab;

  const std::string path = m->TemplateData ? m->TemplateData->path : "";
  // A path of blanks only counts as no circuit. Any other path is used as it stands, without
  // trimming.
  if (path.find_first_not_of(" \t\r\n\v\f") != std::string::npos) {
    view->HideNoCircuitText();
    std::shared_ptr<engine::Template> circuit;
    engine::Task<std::shared_ptr<engine::Template>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(path, true);
    try {
      circuit = co_await loading;
    } catch (const std::exception& e) {
      engine::Log::Error("The circuit " + path + " did not load: " + e.what());
      co_return;
    }
    if (!self) co_return;
    // Raw pointers taken before the wait may be stale by now, so model and view are fetched again.
    m = self->model.Get();
    view = self->subPage.Get();
    if (!m || !view) co_return;
    if (!circuit) {
      engine::Log::Error("The circuit " + path + " is no template");
      co_return;
    }
    view->LoadAndSetChapterData(*circuit);
    if (!view->chapterCircuit) co_return;

    engine::Task<bool> partDatas = m->LoadPartDatas();
    const bool partDatasLoaded = co_await partDatas;
    if (!self || !partDatasLoaded) co_return;
    m = self->model.Get();
    if (!m) co_return;
    engine::Task<bool> buttons = self->SetChapterCircuitAndModuleItems(m->PartDatas);
    const bool built = co_await buttons;
    if (!self || !built) co_return;

    KIVO::CircuitModuleItemContainer* container = self->circuitModuleItemContainer.Get();
    if (!container) {
      engine::Log::Error("The circuit page has no CircuitModuleItemContainer");
      co_return;
    }
    // Both calls come after the buttons are built and before the two listeners below are added, so
    // assembly events raised during them do not reach this controller.
    container->InitializeItemList();
    container->LoadItemListData();
    container->OnAssembleParts.AddListener([self](std::string part) {
      if (self) self->OnAssembleParts(part);
    });
    container->OnFinishAssemblingCircuit.AddListener([self] {
      if (self && self->onCompleted) self->onCompleted(true);
    });
  }

  // Reached with and without a circuit; the progress is computed after the item state is set.
  self->OnChapterStateChanged();
  self->SetProgressBarPercent();
  if (KIVO::ToolTipContainer* tips = self->tooltipContainer.Get())
    tips->OnClickToolTip.AddListener([self](std::string part) {
      if (self) self->OpenDetailPopup(part);
    });
  // The parts area stays hidden until OnClickAssemble finds the circuit complete.
  if (SubPage_CircuitTemplate* page = self->subPage.Get()) page->SetActivePartsCreatorArea(false);
}

// Makes one button for each child of the circuit, except those named "Timer": Breadboard, Timer
// and Servomotor give two buttons. The records are taken by value, so this coroutine has its own
// copy across its waits. The first failure returns false and leaves the buttons already made in
// place.
engine::Task<bool> Controller_CircuitTemplate::SetChapterCircuitAndModuleItems(
    std::map<std::string, KIVO::PartData> partDatas) {
  engine::Ref<Controller_CircuitTemplate> self(this);
  SubPage_CircuitTemplate* view = subPage.Get();
  if (!view) co_return false;
  const int count = view->GetChapterCircuitChildCount();
  for (int i = 0; i < count; ++i) {
    // Fetched anew in each round, because the page may have gone while the previous picture was
    // loading.
    view = self ? self->subPage.Get() : nullptr;
    if (!view) co_return false;
    engine::Transform* child = view->GetModuleItem(i);
    if (!child) co_return false;
    const std::string childName = child->gameObject()->name;
    if (childName == "Timer") continue;
    // Looked up first, so that a child without a record leaves no nameless button behind.
    auto record = partDatas.find(childName);
    if (record == partDatas.end()) {
      engine::Log::Error("The part data has no record \"" + childName + "\"");
      co_return false;
    }
    KIVO::ModuleItem* item = view->CopyModuleItem();
    if (!item) {
      engine::Log::Error("The circuit page cannot copy its part button");
      co_return false;
    }
    item->Initialize();
    // Records are keyed by name, so the button ends up with the same name as its part in the
    // circuit.
    item->gameObject()->name = record->second.name;
    engine::Ref<KIVO::ModuleItem> button(item);
    std::shared_ptr<engine::Sprite> picture;
    // Pictures load one after another, so the buttons are created in the order of the circuit's
    // children.
    engine::Task<std::shared_ptr<engine::Sprite>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>("Images/Module/" + record->second.imageName,
                                                                          true);
    try {
      picture = co_await loading;
    } catch (const std::exception& e) {
      engine::Log::Error("The part picture of \"" + childName + "\" did not load: " + e.what());
      co_return false;
    }
    // The button is checked as well as the controller, since either may be destroyed during the
    // wait.
    if (!self || !button) co_return false;
    if (button->image_module) button->image_module->sprite = picture;
    if (button->text_moduleName)
      button->text_moduleName->text = KIVO::UtilMethod::GetLocalizedText(record->second.localizeKey);
  }
  co_return true;
}

void Controller_CircuitTemplate::OnClose() {
  if (KIVO::CircuitModuleItemContainer* container = circuitModuleItemContainer.Get()) container->ResetDraggingModule();
}

// The flags are read from Prefs again, so a tutorial already recorded as done is not repeated. It
// is recorded as soon as its popup is requested, not when it is finished, so leaving it halfway
// does not bring it back.
void Controller_CircuitTemplate::OnRefresh() {
  SetProgressBarPercent();
  Model_CircuitTemplate* m = model.Get();
  if (!m) return;
  m->LoadCompleteTutorialData();
  if (!m->ShouldShowCircuitTutorial) return;
  KIVO::UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL,
                       {KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL::CIRCUIT})
      .Forget();
  m->SaveTutorialCompleteData();
}

// With 3 of 8 parts assembled the bar stands at 37.5. The count becomes a double before the
// division; whole-number division would give 0 until the last part.
void Controller_CircuitTemplate::SetProgressBarPercent() {
  SubPage_CircuitTemplate* view = subPage.Get();
  KIVO::CircuitModuleItemContainer* container = circuitModuleItemContainer.Get();
  if (!view || !container) return;
  const int max = container->MaxAssemblyCount();
  // A circuit without parts stands at 0.
  const float percent =
      max > 0 ? static_cast<float>(static_cast<double>(container->AssemblyCount()) / max * 100.0) : 0.0f;
  view->SetAssembleProgressPercent(percent);
}

void Controller_CircuitTemplate::OnClickRotate() {
  if (KIVO::CircuitModuleItemContainer* container = circuitModuleItemContainer.Get()) container->RotateCircuit();
}

// Stepping back hides the parts area again, as it is shown for a complete circuit.
void Controller_CircuitTemplate::OnClickDisAssemble() {
  if (KIVO::CircuitModuleItemContainer* container = circuitModuleItemContainer.Get()) container->SetBackOneStep();
  SetProgressBarPercent();
  if (SubPage_CircuitTemplate* view = subPage.Get()) view->SetActivePartsCreatorArea(false);
}

// Completion is tested after the step, so the click that places the last part also shows the parts
// area, activates the modules and opens the list tutorial.
void Controller_CircuitTemplate::OnClickAssemble() {
  KIVO::CircuitModuleItemContainer* container = circuitModuleItemContainer.Get();
  if (!container) return;
  container->SetFowardOneStep();
  SetProgressBarPercent();
  if (!container->IsAssembleComplete()) return;
  if (SubPage_CircuitTemplate* view = subPage.Get()) {
    view->SetActivePartsCreatorArea(true);
    container->SetAllModuleActive();
    // Comes after SetAllModuleActive, so the buttons end up hidden even if that call raises the
    // container's button event.
    view->SetActiveAssembleButtons(false);
  }
  ShowCircuitListTutorial();
}

// Lets the container show or hide both step buttons through the listener added in Initialize.
void Controller_CircuitTemplate::SetActiveButtonDelegate(bool isActive) {
  if (SubPage_CircuitTemplate* view = subPage.Get()) view->SetActiveAssembleButtons(isActive);
}

// Follows the same pattern as OnRefresh, with its own key: read the flag again, request the popup,
// record it at once.
void Controller_CircuitTemplate::ShowCircuitListTutorial() {
  Model_CircuitTemplate* m = model.Get();
  if (!m) return;
  m->LoadCompleteTutorialData();
  if (!m->ShouldShowCircuitListTutorial) return;
  KIVO::UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL,
                       {KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL::CIRCUIT_LIST})
      .Forget();
  m->SaveCircuitListTutorialCompleteData();
}

// The callback holds only a Ref to the page, so a tool tip can keep it and call it after the page
// is gone without effect.
std::function<void()> Controller_CircuitTemplate::BlurCallback() {
  engine::Ref<SubPage_CircuitTemplate> view = subPage;
  return [view] {
    if (view) view->SetTooltipBlur();
  };
}

// Chooses between three cases for a part with a tool tip. If its tip exists, it is shown; if the
// part was assembled in an earlier run, the tip is created directly; on the very first assembly
// the detail popup opens and the tip is created when it closes. So a first "Servomotor" brings the
// popup, and later ones only the tip.
void Controller_CircuitTemplate::OnAssembleParts(const std::string& partName) {
  Model_CircuitTemplate* m = model.Get();
  KIVO::ToolTipContainer* tips = tooltipContainer.Get();
  if (!m || !tips || !m->HasToolTip(partName)) return;
  if (tips->IsToolTipCreated(partName)) {
    tips->ShowToolTip(partName, BlurCallback());
    return;
  }
  if (!m->IsFirstAssembled(partName)) {
    tips->CreateToolTip(partName, BlurCallback());
    return;
  }
  // The popup may close after this page is gone, so the close action holds a Ref to the container
  // and tests it.
  engine::Ref<KIVO::ToolTipContainer> tipsRef(tips);
  std::function<void()> blur = BlurCallback();
  engine::Box::Action onClose = [tipsRef, partName, blur] {
    if (tipsRef) tipsRef->CreateToolTip(partName, blur);
  };
  KIVO::UIManager::Instance()->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_TOOL_TIP_DETAIL, {partName, onClose}).Forget();
  // Recorded when the popup is requested, not when it closes, so the popup comes up by itself only
  // once per part.
  m->SavePartAssembled(partName);
}

// No close action is passed, because the clicked tool tip already exists and none has to be
// created afterwards.
void Controller_CircuitTemplate::OpenDetailPopup(const std::string& partName) {
  KIVO::UIManager::Instance()->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_TOOL_TIP_DETAIL, {partName}).Forget();
}

// Called near the end of OpenSequence, after the item list is set up when there is a circuit.
void Controller_CircuitTemplate::OnChapterStateChanged() {
  if (KIVO::CircuitModuleItemContainer* container = circuitModuleItemContainer.Get()) container->SetModuleItemActive();
}

}  // namespace Curriculum
