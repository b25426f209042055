/*
 * Plays one unit with a view, a model and a controller. Opening stores the keys, loads the unit's
 * records, builds a page copy for each and a menu entry for indicator records, then reads the page
 * flags and resumes at the stored page. Page changes and completion reports are ignored until that
 * resume. One page index addresses the records, the flags, the frames and the container's
 * children, so all four must keep the same order. Leaving saves the page index and the progress,
 * then the flags, and closes the screen once the flag step has ended.
 */
#include "curriculum/player/unit/CurriculumUnitMain.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/cloud/FirebaseManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "app/util/Util_Convert.h"
#include "app/webview/WebViewManager.h"
#include "curriculum/catalogue/progress/CurriculumCatalogue.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"

namespace Curriculum {

using KIVO::GameObjectExtension;
using KIVO::UtilMethod;
namespace cloud = engine::cloud;

namespace {

// The page of this key is closed while the navigation window is open and refreshed when the window
// shuts.
constexpr const char* BLOCK_CODING = "block_coding";
// Compared with the start of an object's name, so a suffix on the name of a copy does no harm.
constexpr const char* NOTE_PAGE_PREFIX = "SubPage_LearningNoteTemplate";

KIVO::UIManager& Manager() { return *KIVO::UIManager::Instance(); }

std::string Uid() { return KIVO::UserManager::Instance()->CurrentUser().uid; }

// Prefers the manager's database and falls back to the default instance. The result can be null,
// in which case the model's collection references stay empty.
cloud::DocumentDatabase* Database() {
  if (cloud::DocumentDatabase* database = KIVO::FirebaseManager::Instance().FirestoreDatabase) return database;
  return cloud::DocumentDatabase::DefaultInstance();
}

void SetShown(const engine::Ref<DesignSystem::CustomButton>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

// The text a stored progress value reads as: an integer's digits, a text as it is.
std::string TextOf(const cloud::Value& value) {
  if (const auto* number = std::get_if<int64_t>(&value.data)) return std::to_string(*number);
  if (const auto* text = std::get_if<std::string>(&value.data)) return *text;
  // Other types become their JSON text; ReadProgress hands the result to StringToInt with 0 as the
  // fallback.
  return cloud::ToJson(value).dump();
}

// The signed-in learner's document of collection; none, logged as "Cannot load WHAT", when no learner is
// signed in, the database is unavailable or the read fails.
engine::Task<std::optional<cloud::DocumentSnapshot>> ReadLearnerDocument(std::optional<cloud::CollectionReference> collection,
                                                                         std::string what) {
  const std::string uid = Uid();
  if (uid.empty() || !collection) {
    engine::Log::Warning("Cannot load " + what + ": no learner is signed in or the database is unavailable");
    co_return std::nullopt;
  }
  // Stays empty when the read throws. Callers can thus tell a failed read from a learner without a
  // document, which is a snapshot whose Exists() is false.
  std::optional<cloud::DocumentSnapshot> snapshot;
  try {
    engine::Task<cloud::DocumentSnapshot> get = collection->Document(uid).GetSnapshotAsync();
    snapshot = co_await get;
  } catch (const std::exception& error) {
    engine::Log::Exception(error, "Cannot load " + what);
  }
  co_return snapshot;
}

}  // namespace

// ---- view ----

void Page_CurriculumUnitMain::Initialize() {
  // The paths below start at the page's own transform and must match the hierarchy of the
  // template, names included.
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "SubPageArea/Image_Background", button_background);
  // The same object is linked twice: as a button for its clicks, and as an object that is switched
  // on and off with the navigation window.
  GameObjectExtension::LinkGameObject(root, "SubPageArea/Image_Background", backgroundObject);
  GameObjectExtension::LinkComponent(root, "NavigationArea/Button_Preview", button_preview);
  GameObjectExtension::LinkComponent(root, "NavigationArea/Button_Next", button_next);
  GameObjectExtension::LinkComponent(root, "NavigationArea/Button_Submit", button_submit);
  GameObjectExtension::LinkComponent(root, "NavigationArea/Toggle_Navigation/Text_Title/Button_Guide", button_guide);
  GameObjectExtension::LinkComponent(root, "SubPageArea/Window_Navigation/Button_Close", button_close);
  GameObjectExtension::LinkComponent(root, "NavigationArea/Toggle_Navigation/Image_Circle", toggle_navigation);
  GameObjectExtension::LinkGameObject(root, "NavigationArea/Toggle_Navigation/Image_Circle/Image_Icon", defaultIcon);
  GameObjectExtension::LinkComponent(root, "NavigationArea/Toggle_Navigation/Text_Title", text_title);
  GameObjectExtension::LinkComponent(root, "NavigationArea/PageNumberContainer/Text_CurrentPageNumber",
                                     text_currentPageNumber);
  GameObjectExtension::LinkComponent(root, "NavigationArea/PageNumberContainer/Text_TotalPageNumber",
                                     text_totalPageNumber);
  GameObjectExtension::LinkComponent(root, "SubPageArea/Window_Navigation", window_navigation);
  GameObjectExtension::LinkComponent(root, "TemplateContainer", templateContainer);
  GameObjectExtension::LinkComponent(root, "SubPageArea/Window_Navigation/Viewport/ButtonContainer", buttonContainer);
  KIVO::BindClick(button_background.Get(), this, &Page_CurriculumUnitMain::OnClickBackground);
  KIVO::BindClick(button_preview.Get(), this, &Page_CurriculumUnitMain::OnClickPrevSubPage);
  KIVO::BindClick(button_next.Get(), this, &Page_CurriculumUnitMain::OnClickNextSubPage);
  KIVO::BindClick(button_submit.Get(), this, &Page_CurriculumUnitMain::OnClickSubmit);
  KIVO::BindClick(button_guide.Get(), this, &Page_CurriculumUnitMain::OnClickGuide);
  KIVO::BindClick(button_close.Get(), this, &Page_CurriculumUnitMain::OnClickFinish);
  // The toggle is wired by hand because its event carries the new state. OnClickNavigation is
  // looked up when the event comes, so the controller may assign it later, and the reference
  // guards against a destroyed page.
  if (toggle_navigation) {
    engine::Ref<Page_CurriculumUnitMain> self(this);
    toggle_navigation->onValueChanged.AddListener([self](bool open) {
      if (self && self->OnClickNavigation) self->OnClickNavigation(open);
    });
  }
}

void Page_CurriculumUnitMain::OnDestroy() {
  // HasInstance is asked first, so that tearing down the page does not call for a manager that was
  // not in use.
  if (KIVO::WebViewManager::HasInstance()) KIVO::WebViewManager::Instance()->DestroyWebView();
}

void Page_CurriculumUnitMain::SetToggleState(bool open) {
  // A change of the toggle raises its event, which comes back here through OnClickNavigation.
  if (toggle_navigation && toggle_navigation->isOn() != open) {
    // When the controller is bound, this call runs SetToggleState a second time from within, now
    // with the toggle already in the wanted state, and that inner call does the work below.
    toggle_navigation->SetIsOn(open);
    // The change has gone through, so the inner call has started the animation; going on would
    // start it twice. If the toggle did not change, the window is still moved from here.
    if (toggle_navigation->isOn() == open) return;
  }
  // On opening, the background appears at once; on closing, it stays until the slide ends and the
  // animation's callback hides it.
  if (backgroundObject && open) backgroundObject->SetActive(true);
  if (defaultIcon) defaultIcon->SetActive(!open);
  PlayNavigationWindowAnim(open);
}

void Page_CurriculumUnitMain::PlayNavigationWindowAnim(bool open) {
  engine::Ref<Page_CurriculumUnitMain> self(this);
  // Runs when the slide ends, possibly after the page is gone, hence the reference instead of a
  // plain this.
  auto done = [self, open] {
    if (self && self->backgroundObject) self->backgroundObject->SetActive(open);
  };
  // Without a window there is no slide to wait for, so the final state of the background is set at
  // once.
  if (!window_navigation) {
    done();
    return;
  }
  // A slide still running is stopped first; otherwise a quick open and close would leave two
  // tweens pulling the window to different positions.
  engine::Tweens::Kill(window_navigation.Get());
  // The open window rests at x = 0, the closed one at ANIM_START_POS.
  engine::tween::AnchorPosX(window_navigation.Get(), open ? 0.0f : ANIM_START_POS, ANIM_LENGTH).OnComplete(done);
}

void Page_CurriculumUnitMain::SetCurrentSubPageName(const std::string& name) {
  if (text_title) text_title->text = name;
}

void Page_CurriculumUnitMain::SetCurrentPageIndex(int number) {
  if (text_currentPageNumber) text_currentPageNumber->text = std::to_string(number);
}

void Page_CurriculumUnitMain::SetLastPageIndex(int number) {
  if (text_totalPageNumber) text_totalPageNumber->text = std::to_string(number);
}

engine::GameObject* Page_CurriculumUnitMain::CreateTemplate(const engine::Template& original) {
  return templateContainer ? engine::Instantiate(original, templateContainer.Get()) : nullptr;
}

// Null stands for a missing container, a failed copy or a copy without the component;
// CreateMenuButton turns it into an error that ends the load.
CurriculumMenuButton* Page_CurriculumUnitMain::CreateMenu(const engine::Template& original) {
  engine::GameObject* copy = buttonContainer ? engine::Instantiate(original, buttonContainer.Get()) : nullptr;
  return copy ? copy->GetComponent<CurriculumMenuButton>() : nullptr;
}

void Page_CurriculumUnitMain::SetTemplateState(int index, bool active) {
  // The page index is used as the child position. That holds because Load creates the copies one
  // after another in record order. An index outside the children is ignored.
  if (!templateContainer || index < 0 || index >= templateContainer->childCount()) return;
  templateContainer->GetChild(index)->gameObject()->SetActive(active);
}

void Page_CurriculumUnitMain::SetPreviousButton(bool shown) { SetShown(button_preview, shown); }
void Page_CurriculumUnitMain::SetNextButton(bool shown) { SetShown(button_next, shown); }
void Page_CurriculumUnitMain::SetFinishButton(bool shown) { SetShown(button_submit, shown); }
void Page_CurriculumUnitMain::SetGuideButton(bool shown) { SetShown(button_guide, shown); }

// ---- model ----

void Model_CurriculumUnitMain::Initialize() {
  templateDataFactory = std::make_unique<TemplateDataFactory>();
  // Without a database both references stay empty, and the later reads and writes test for that
  // before they use them.
  if (cloud::DocumentDatabase* database = Database()) {
    progressStatusReference = database->Collection(PROGRESS_COLLECTION);
    unitCompleteStatusReference = database->Collection(COMPLETE_COLLECTION);
  }
  // The menu's template and icons have fixed addresses, so their load can start before the unit is
  // known. CreateMenuButton waits for it.
  loadDataTask = LoadMenuResources();
  // This read also starts before SetKeys has run; ReadProgress itself waits for the keys before it
  // looks up the unit's field.
  LoadProgressStatus(nullptr);
}

// Completion says nothing about success: CreateMenuButton tests the task for a fault or a cancel
// after waiting on this.
bool Model_CurriculumUnitMain::IsDataLoadCompleted() const { return !loadDataTask || loadDataTask->IsCompleted(); }

// Must run before LoadTemplateData, which builds the asset address from UnitKey.
void Model_CurriculumUnitMain::SetKeys(std::string unitKey, std::string curriculumKey) {
  UnitKey = std::move(unitKey);
  CurriculumKey = std::move(curriculumKey);
  // Set last, as it releases the wait in ReadProgress. A flag is needed because OnOpen passes
  // empty keys when arguments are missing, so the texts alone would not tell whether they were
  // stored.
  keysStored_ = true;
}

engine::Task<> Model_CurriculumUnitMain::LoadTemplateData() {
  // The model can be destroyed while the asset loads; the reference is tested after the wait,
  // before a member is touched.
  engine::Ref<Model_CurriculumUnitMain> self(this);
  const std::string address = std::string(Catalogue::UNIT_DATA_PREFIX) + UnitKey;
  engine::Task<std::shared_ptr<engine::TextAsset>> load =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(address, true);
  std::shared_ptr<engine::TextAsset> asset = co_await load;
  if (!self) co_return;
  if (!asset) throw std::runtime_error("The unit data is not a text asset: " + address);
  std::vector<std::shared_ptr<CurriculumTemplateData>> records = ReadUnitData(asset->text, *templateDataFactory);
  // A unit without pages cannot be played, like one whose file cannot be read.
  if (records.empty()) throw std::runtime_error("The unit \"" + UnitKey + "\" has no page to play");
  for (std::shared_ptr<CurriculumTemplateData>& record : records) {
    // Both keys are stamped on the record, from where GetQueryForUserSubmission later takes them.
    record->curriculumKey = CurriculumKey;
    record->unitKey = UnitKey;
    // Records are added to the list without clearing it, so this belongs to a single load per
    // model. Their order here is the page order everywhere else.
    TemplateDatas.push_back(std::move(record));
  }
}

engine::Task<> Model_CurriculumUnitMain::LoadMenuResources() {
  // Tested after each of the two waits, because the model may go away during either load.
  engine::Ref<Model_CurriculumUnitMain> self(this);
  engine::Task<std::shared_ptr<engine::Template>> button =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(MENU_BUTTON_ADDRESS, true);
  std::shared_ptr<engine::Template> menuButton = co_await button;
  if (!self) co_return;
  MenuButton = std::move(menuButton);
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> atlas =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(MENU_ICONS_ADDRESS, true);
  std::shared_ptr<engine::SpriteAtlas> icons = co_await atlas;
  if (!self) co_return;
  menuIconImages = std::move(icons);
}

// Starts the read and returns at once. The callback may be null, and it is not called when the
// model goes away first.
void Model_CurriculumUnitMain::LoadProgressStatus(std::function<void()> callback) {
  ReadProgress(engine::Ref<Model_CurriculumUnitMain>(this), std::move(callback)).Forget();
}

engine::Task<> Model_CurriculumUnitMain::ReadProgress(engine::Ref<Model_CurriculumUnitMain> self,
                                                       std::function<void()> callback) {
  engine::Task<std::optional<cloud::DocumentSnapshot>> read = ReadLearnerDocument(self->progressStatusReference, "progress status");
  std::optional<cloud::DocumentSnapshot> snapshot = co_await read;
  if (!self) co_return;
  // A missing document is not a failure: it means no progress yet, and writing is allowed. After a
  // failed read SaveProgressStatus writes no furthest page.
  self->progressReadFailed_ = !snapshot;
  // The field is named by UnitKey, so the lookup has to wait for SetKeys. The wait also ends when
  // the model is gone, as it would otherwise poll for ever.
  engine::Task<> keys = engine::WaitUntil([self] { return !self || self->keysStored_; });
  co_await keys;
  if (!self) co_return;
  if (snapshot && snapshot->Exists()) {
    const cloud::ValueMap& fields = snapshot->ToDictionary();
    auto field = fields.find(self->UnitKey);
    // The type of the field decides, not its value: a boolean marks a completed unit, another type
    // holds the furthest page. A stored 4 or "4" gives maxIndex 4 and leaves isCompleted false.
    self->isCompleted = field != fields.end() && field->second.type() == cloud::Value::Type::BOOL;
    if (!self->isCompleted && field != fields.end())
      self->maxIndex = KIVO::Util_Convert::StringToInt(TextOf(field->second), 0);
  }
  if (callback) callback();
}

void Model_CurriculumUnitMain::SavePageIndex(int index) {
  // The index is kept per curriculum and unit on the device: keys "a" and "b" store it under
  // "a_b". LoadPageIndex must build the same key.
  engine::Prefs::SetInt(CurriculumKey + "_" + UnitKey, index);
  engine::Prefs::Save();
}

// A unit that has not been left before has no entry and starts at page 0.
int Model_CurriculumUnitMain::LoadPageIndex() const { return engine::Prefs::GetInt(CurriculumKey + "_" + UnitKey, 0); }

void Model_CurriculumUnitMain::SaveProgressStatus(int currentPage, const std::function<void()>& onUnitComplete) {
  // The local page comes first, so the place to resume is kept even when one of the returns below
  // skips the database.
  SavePageIndex(currentPage);
  cloud::Value value;
  if (isCompleted) {
    value = true;
    // Called before the write starts, so the listener learns of the completion whether or not the
    // database accepts it.
    if (onUnitComplete) onUnitComplete();
  } else if (progressReadFailed_) {
    // What is stored is unknown: a furthest page could overwrite a completed unit.
    engine::Log::Warning("The progress of unit \"" + UnitKey + "\" is not written after a failed read");
    return;
  } else {
    // An unfinished unit stores a number, the furthest page; ReadProgress tells it from the
    // boolean above by its type.
    value = maxIndex;
  }
  const std::string uid = Uid();
  if (uid.empty() || !progressStatusReference) {
    engine::Log::Error("Cannot save progress status: no learner is signed in or the database is unavailable");
    return;
  }
  // The lambda captures nothing and takes the task as a parameter, which is moved into the
  // coroutine's own frame; captures would die with the temporary lambda at the first suspension.
  // The write merges, so the fields of other units in the learner's document stay.
  [](engine::Task<> write) -> engine::Task<> {
    try {
      co_await write;
    } catch (const std::exception& error) {
      engine::Log::Exception(error, "Cannot save progress status");
    }
  }(progressStatusReference->Document(uid).SetAsync(cloud::ValueMap{{UnitKey, value}}, cloud::SetOptions::MERGE_ALL))
      .Forget();
}

std::string Model_CurriculumUnitMain::GetTemplateDataKey(int index) const {
  // An index out of range gives an empty key, which matches no page kind, so IsBlockCodingPage can
  // ask without a check of its own.
  if (index < 0 || index >= static_cast<int>(TemplateDatas.size())) return "";
  return TemplateDatas[static_cast<size_t>(index)]->templateKey;
}

std::shared_ptr<engine::Sprite> Model_CurriculumUnitMain::GetMenuIconImage(const std::string& name) const {
  // Null until the icon atlas has loaded; CreateMenuButton asks after waiting for it.
  return menuIconImages ? menuIconImages->GetSprite(name) : nullptr;
}

std::optional<cloud::Query> Model_CurriculumUnitMain::GetQueryForUserSubmission() const {
  // The first learning note record supplies the curriculum and unit keys of the query; a unit
  // without one has no query.
  auto note = std::find_if(TemplateDatas.begin(), TemplateDatas.end(),
                           [](const auto& record) { return record->templateKey == "learning_note"; });
  cloud::DocumentDatabase* database = Database();
  // Empty for either reason; the caller then falls back on the note page's own check.
  if (note == TemplateDatas.end() || !database) return std::nullopt;
  return database->Collection(NOTE_COLLECTION)
      .WhereEqualTo("uid", Uid())
      .WhereEqualTo("curriculumId", (*note)->curriculumKey)
      .WhereEqualTo("curriculumUnitId", (*note)->unitKey);
}

// Runs the check in the background; onResult is called when HasSubmitted is set, unless the model
// has gone by then.
void Model_CurriculumUnitMain::CheckKivornoteSubmitted(std::function<void()> onResult, std::function<bool()> onCheck) {
  CheckHasKivornoteSubmitted(engine::Ref<Model_CurriculumUnitMain>(this), std::move(onResult), std::move(onCheck))
      .Forget();
}

engine::Task<> Model_CurriculumUnitMain::CheckHasKivornoteSubmitted(engine::Ref<Model_CurriculumUnitMain> self,
                                                                    std::function<void()> onResult,
                                                                    std::function<bool()> onCheck) {
  // Two things are needed: a note page that can be asked, for which OnClickFinish passes onCheck,
  // and a learning note record in the unit.
  const bool hasNote = onCheck && std::any_of(self->TemplateDatas.begin(), self->TemplateDatas.end(), [](const auto& r) {
                         return r->templateKey == "learning_note";
                       });
  if (!hasNote) {
    // Nothing to hand in: the leave alert says so.
    self->HasSubmitted = false;
    if (onResult) onResult();
    co_return;
  }
  std::optional<cloud::Query> query = self->GetQueryForUserSubmission();
  bool answered = false;
  if (!query || Uid().empty()) {
    engine::Log::Warning("The learning note is not looked up: no learner is signed in or the database is unavailable");
  } else {
    engine::Task<cloud::QuerySnapshot> run = query->GetSnapshotAsync();
    // The query is polled for its end instead of being awaited, so that a failure does not throw
    // here but is read from the task below, and the note page can still answer.
    engine::Task<> finished = engine::WaitUntil([run] { return run.IsCompleted(); });
    co_await finished;
    if (!self) co_return;
    if (run.IsFaulted() || run.IsCanceled()) {
      engine::Log::Warning("The learning note could not be looked up; the note page's own check answers");
    } else {
      // Each readable document replaces the one before, so the last readable one is judged. A
      // document that does not convert is logged and skipped.
      for (const cloud::DocumentSnapshot& document : run.Result().documents) {
        try {
          self->studentSubmission = document.ConvertTo<StudentSubmission>();
        } catch (const std::exception& error) {
          engine::Log::Exception(error, "A learning note document cannot be read");
        }
      }
      // The stored note counts when it has both a text and an image path. With a text but an empty
      // path, answered stays false and the page's own check decides.
      answered = self->studentSubmission && !self->studentSubmission->text.empty() &&
                 !self->studentSubmission->imagePath.empty();
    }
  }
  // onCheck is asked when the database gave no positive answer. It cannot be empty here, since
  // hasNote required it.
  self->HasSubmitted = answered || onCheck();
  if (onResult) onResult();
}

// The callback closes the screen in OnCloseUnit, so the early returns call it too; a return
// without it would leave the learner in the unit.
void Model_CurriculumUnitMain::SaveUnitCompletedStatus(std::function<void()> callback) {
  const std::string uid = Uid();
  if (flagReadFailed_) {
    // The stored flags are unknown: writing ours could lose completed pages.
    engine::Log::Warning("The page flags of unit \"" + UnitKey + "\" are not written after a failed read");
    if (callback) callback();
    return;
  }
  if (uid.empty() || !unitCompleteStatusReference) {
    engine::Log::Error("Cannot save complete status: no learner is signed in or the database is unavailable");
    if (callback) callback();
    return;
  }
  // One boolean per page, in page order, written as a whole array under UnitKey.
  cloud::ValueArray flags(TemplateProgressDatas.begin(), TemplateProgressDatas.end());
  WriteFlags(uid, cloud::ValueMap{{UnitKey, cloud::Value(std::move(flags))}}, std::move(callback)).Forget();
}

// Takes its arguments by value and touches no member of the model, so the write can finish after
// the model is gone.
engine::Task<> Model_CurriculumUnitMain::WriteFlags(std::string uid, cloud::ValueMap fields,
                                                     std::function<void()> callback) {
  try {
    engine::Task<> write = cloud::DocumentDatabase::DefaultInstance()
                               ? Database()->Collection(COMPLETE_COLLECTION).Document(uid).SetAsync(
                                     std::move(fields), cloud::SetOptions::MERGE_ALL)
                               : throw std::runtime_error("the database is unavailable");
    co_await write;
  } catch (const std::exception& error) {
    // The error ends here and the callback below still runs: a failed write does not hold the
    // learner back.
    engine::Log::Error(std::string("Cannot save complete status: ") + error.what());
  }
  if (callback) callback();
}

void Model_CurriculumUnitMain::LoadUnitCompletedStatus(std::function<void(bool)> callback) {
  ReadFlags(engine::Ref<Model_CurriculumUnitMain>(this), std::move(callback)).Forget();
}

void Model_CurriculumUnitMain::FillFlags(std::vector<bool> stored) {
  // The records must be loaded by now, or the size is 0 and no flag is kept. With three pages, a
  // stored {true} becomes {true, false, false}, and five stored flags lose the last two.
  const size_t pages = TemplateDatas.size();
  stored.resize(pages, false);  // padded, or cut to the unit's pages
  TemplateProgressDatas = std::move(stored);
}

engine::Task<> Model_CurriculumUnitMain::ReadFlags(engine::Ref<Model_CurriculumUnitMain> self,
                                                    std::function<void(bool)> callback) {
  engine::Task<std::optional<cloud::DocumentSnapshot>> read = ReadLearnerDocument(self->unitCompleteStatusReference, "completed status");
  std::optional<cloud::DocumentSnapshot> snapshot = co_await read;
  if (!self) co_return;
  // As with the progress, a document that does not exist is no failure. After a failed read
  // SaveUnitCompletedStatus leaves the stored flags alone.
  self->flagReadFailed_ = !snapshot;
  std::optional<std::vector<bool>> stored;
  if (snapshot && snapshot->Exists()) {
    const cloud::ValueMap& fields = snapshot->ToDictionary();
    if (auto field = fields.find(self->UnitKey); field != fields.end()) {
      // Only this unit's field is passed on, so the catalogue's conversion reads it without going
      // through the learner's other units.
      UnitStatusMap own = Catalogue::ConvertCompletionDocument({*field});
      if (auto it = own.find(self->UnitKey); it != own.end()) stored = it->second;
    }
  }
  // Filled even when nothing was stored, so that there is one flag per page for OnCompleteTemplate
  // to set.
  self->FillFlags(stored.value_or(std::vector<bool>{}));
  // False covers a failed read as well as a unit without stored flags; SetCompleteStatus then
  // leaves the check marks as they are.
  if (callback) callback(stored.has_value());
}

// ---- controller ----

void Controller_CurriculumUnitMain::SetFrame(KIVO::Frame* frame) {
  // A frame of another type leaves page_ empty, and Initialize and OnOpen then return early.
  page_ = engine::Ref<Page_CurriculumUnitMain>(dynamic_cast<Page_CurriculumUnitMain*>(frame));
}

void Controller_CurriculumUnitMain::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_CurriculumUnitMain>(dynamic_cast<Model_CurriculumUnitMain*>(model));
}

// Needs SetFrame to have run, as the click handlers are set on that page.
void Controller_CurriculumUnitMain::Initialize() {
  templateFactory = std::make_unique<TemplateFactory>();
  Page_CurriculumUnitMain* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_CurriculumUnitMain> self(this);
  // Wraps a method in a function that first tests whether the controller still exists, since the
  // page's buttons hold these functions and may outlive it.
  auto bind = [self](void (Controller_CurriculumUnitMain::*action)()) {
    return [self, action] {
      if (self) (self.Get()->*action)();
    };
  };
  page->OnClickNextSubPage = bind(&Controller_CurriculumUnitMain::OnClickNext);
  page->OnClickPrevSubPage = bind(&Controller_CurriculumUnitMain::OnClickPrevious);
  page->OnClickBackground = bind(&Controller_CurriculumUnitMain::OnClickBackground);
  page->OnClickGuide = bind(&Controller_CurriculumUnitMain::OnClickGuide);
  page->OnClickSubmit = bind(&Controller_CurriculumUnitMain::CurriculumAlertPopupOnSubmit);
  page->OnClickFinish = bind(&Controller_CurriculumUnitMain::CurriculumAlertPopupOnFinish);
  page->OnClickNavigation = [self](bool open) {
    if (self) self->OnClickNavigation(open);
  };
}

// Expects the unit key, the curriculum key and, third, an action to run when the unit is
// completed, which may be null.
void Controller_CurriculumUnitMain::OnOpen(const engine::Args& objects) {
  if (!page_ || !model_) return;
  // Done before Load starts, which needs UnitKey for the address; it also releases the waiting
  // progress read.
  model_->SetKeys(ArgOf<std::string>(objects, 0).value_or(""), ArgOf<std::string>(objects, 1).value_or(""));
  SetUnitComplete = objects.IsNull(2) ? nullptr : ArgOf<engine::Box::Action>(objects, 2).value_or(nullptr);
  engine::Ref<Controller_CurriculumUnitMain> self(this);
  // The flags are read in the callback, not beside the load, because FillFlags sizes them by the
  // number of loaded records. Resuming follows from there.
  Manager().OpenLoading(
      Load(self),
      [self] {
        if (self && self->model_)
          self->model_->LoadUnitCompletedStatus([self](bool ok) {
            if (self) self->SetCompleteStatus(ok);
          });
      },
      nullptr);
}

engine::Task<> Controller_CurriculumUnitMain::Load(engine::Ref<Controller_CurriculumUnitMain> self) {
  engine::Task<> data = self->model_->LoadTemplateData();
  co_await data;
  // Pages are built strictly one by one. This keeps unitTemplates in record order, so an index
  // means the same page in both, and the menu entries in ascending page order. The condition is
  // tested again each round, as the controller may go away during a wait.
  for (int i = 0; self && self->model_ && i < static_cast<int>(self->model_->TemplateDatas.size()); ++i) {
    engine::Task<> page = CreateTemplatePage(self, i);
    co_await page;
    if (!self) co_return;
    engine::Task<> menu = CreateMenuButton(self, i);
    co_await menu;
  }
}

engine::Task<> Controller_CurriculumUnitMain::CreateTemplatePage(engine::Ref<Controller_CurriculumUnitMain> self,
                                                                  int index) {
  // The shared pointer is copied, so the record lives through the wait even if the model does not.
  const std::shared_ptr<CurriculumTemplateData> record = self->model_->TemplateDatas[static_cast<size_t>(index)];
  std::optional<engine::Task<std::shared_ptr<engine::Template>>> load =
      self->templateFactory->LoadTemplate(record->templateKey);
  // An unknown key throws and ends the whole load: skipping the page would shift the index of the
  // pages after it.
  if (!load) throw std::runtime_error("No page template for the key \"" + record->templateKey + "\"");
  std::shared_ptr<engine::Template> original = co_await *load;
  if (!self || !self->page_) co_return;
  engine::GameObject* copy = original ? self->page_->CreateTemplate(*original) : nullptr;
  auto* frame = copy ? copy->GetComponent<KIVO::Frame>() : nullptr;
  if (!frame) throw std::runtime_error("The page template of \"" + record->templateKey + "\" is no screen");
  // Its position in the list is the page's index, which Current relies on.
  self->unitTemplates.emplace_back(frame);
  // The frame is bound before it is opened, so that its parts are linked when the record arrives.
  Manager().InitializeFrame(frame);
  // The index is captured with the callback, so OnCompleteTemplate can tell which page reports.
  OpenPage(frame, record, [self, index](bool done) {
    if (self) self->OnCompleteTemplate(index, done);
  });
}

engine::Task<> Controller_CurriculumUnitMain::CreateMenuButton(engine::Ref<Controller_CurriculumUnitMain> self,
                                                                int index) {
  // The menu's template and icons load on their own since the model's Initialize. The wait also
  // ends when the controller or the model is gone, which is tested next.
  engine::Task<> resources =
      engine::WaitUntil([self] { return !self || !self->model_ || self->model_->IsDataLoadCompleted(); });
  co_await resources;
  if (!self || !self->model_ || !self->page_) co_return;
  Model_CurriculumUnitMain* model = self->model_.Get();
  // Tested before the record's type, so a failed menu load ends the opening at the first page,
  // even one without a menu entry.
  if (model->loadDataTask && (model->loadDataTask->IsFaulted() || model->loadDataTask->IsCanceled()))
    throw std::runtime_error("The unit menu's resources did not load");
  const auto* indicator = dynamic_cast<const IndicatorTemplateData*>(model->TemplateDatas[static_cast<size_t>(index)].get());
  // Only indicator records open a section; for other pages there is nothing to add.
  if (!indicator || !model->MenuButton) co_return;
  CurriculumMenuButton* button = self->page_->CreateMenu(*model->MenuButton);
  if (!button) throw std::runtime_error("The unit menu entry has no CurriculumMenuButton");
  button->SetMenuButton(model->GetMenuIconImage(indicator->menuIcon), UtilMethod::GetLocalizedText(indicator->title));
  button->OnClickMenu = [self, index] {
    if (self) self->OnClickMenu(index);
  };
  // Holds the page after the indicator, so the indicator at index 0 is stored as 1.
  // CurrentMenuEntry takes the 1 off again.
  self->indicatorTemplateIndex.push_back(index + 1);
  // Added together with the number above: entry k of one list belongs to entry k of the other.
  self->menuButtons.emplace_back(button);
}

// Without stored flags the check marks are left alone for now; the unit resumes in either case.
void Controller_CurriculumUnitMain::SetCompleteStatus(bool ok) {
  if (ok) SetMenuButtonCompleteState();
  SetProgressStatus();
}

void Controller_CurriculumUnitMain::SetProgressStatus() {
  if (!page_ || !model_ || PageCount() == 0) return;
  currentIndex = model_->LoadPageIndex();
  // The stored index is checked against the loaded unit: with 10 pages, a stored 12 resumes at 0.
  if (currentIndex < 0 || currentIndex >= PageCount()) {
    engine::Log::Warning("The stored page " + std::to_string(currentIndex) + " of unit \"" + model_->UnitKey +
                         "\" is not one of its pages; it resumes at the first");
    currentIndex = 0;
  }
  // Set before the page is shown, so that a completion it reports while being shown is accepted by
  // OnCompleteTemplate.
  resumed_ = true;
  ShowPage(Current());
  // The learner sees page numbers from 1, the code counts from 0.
  page_->SetCurrentPageIndex(currentIndex + 1);
  page_->SetLastPageIndex(PageCount());
  page_->SetCurrentSubPageName(GetTemplateName(model_->GetTemplateDataKey(currentIndex)));
  SetNavigationBarButtons();
  MarkCurrentMenuEntry();
}

std::string Controller_CurriculumUnitMain::GetTemplateName(const std::string& templateKey) {
  // These two kinds show no title in the bar. Another key is looked up with a prefix,
  // "learning_note" as "template_learning_note".
  if (templateKey == "indicator" || templateKey == "unit_title") return "";
  return UtilMethod::GetLocalizedText("template_" + templateKey);
}

void Controller_CurriculumUnitMain::SetNavigationBarButtons() {
  const int n = PageCount();
  const int c = currentIndex;
  // With three pages, the first shows next, the second previous and next, the third previous and
  // submit. A single page shows submit alone.
  page_->SetPreviousButton(n >= 2 && c > 0);
  page_->SetNextButton(n >= 2 && c < n - 1);
  page_->SetFinishButton(c == n - 1);
  page_->SetGuideButton(IsBlockCodingPage());
}

void Controller_CurriculumUnitMain::SetMenuButtonCompleteState() {
  if (!model_) return;
  const std::vector<bool>& flags = model_->TemplateProgressDatas;
  for (size_t k = 0; k < menuButtons.size(); ++k) {
    const int v = indicatorTemplateIndex[k];
    const int w = k + 1 < indicatorTemplateIndex.size() ? indicatorTemplateIndex[k + 1] : PageCount();
    // One flag that is false or missing clears this, so a flag list shorter than the section
    // leaves it unfinished.
    bool done = true;
    for (int i = v; i < w; ++i)
      if (i >= static_cast<int>(flags.size()) || !flags[static_cast<size_t>(i)]) done = false;
    if (menuButtons[k]) menuButtons[k]->SetMenuButtonCompleteState(done);
  }
}

// Finds the last section that starts at or before the current page, relying on the ascending order
// of the list. With {1, 4} the indicators are pages 0 and 3: page 2 belongs to entry 0, page 3 to
// entry 1. A page before the first indicator has no entry.
std::optional<int> Controller_CurriculumUnitMain::CurrentMenuEntry() const {
  std::optional<int> entry;
  for (size_t k = 0; k < indicatorTemplateIndex.size(); ++k)
    if (indicatorTemplateIndex[k] - 1 <= currentIndex) entry = static_cast<int>(k);
  return entry;
}

// Goes through the whole menu, so the entry left behind returns to normal in the same pass that
// marks the new one.
void Controller_CurriculumUnitMain::MarkCurrentMenuEntry() {
  const std::optional<int> entry = CurrentMenuEntry();
  for (size_t k = 0; k < menuButtons.size(); ++k)
    if (menuButtons[k]) menuButtons[k]->SetButtonState(entry && static_cast<int>(k) == *entry);
}

void Controller_CurriculumUnitMain::CloseCurrentTemplate() {
  // The page is left while currentIndex still names it; OnCompleteTemplate would drop a completion
  // reported after the index has moved. The marks are redrawn afterwards to include it.
  LeavePage(Current());
  SetMenuButtonCompleteState();
}

void Controller_CurriculumUnitMain::ShowTargetTemplate(int target) {
  // Moved first, because the calls below read it: the toggle may come back through
  // OnClickNavigation, and the refresh, the buttons and the menu all go by the current page.
  currentIndex = target;
  model_->SetMaxIndex(target);
  // The page is made active before its refresh hook runs below.
  page_->SetTemplateState(target, true);
  page_->SetCurrentPageIndex(target + 1);
  page_->SetCurrentSubPageName(GetTemplateName(model_->GetTemplateDataKey(target)));
  page_->SetToggleState(false);
  RunCurrentRefresh();
  SetNavigationBarButtons();
  MarkCurrentMenuEntry();
}

void Controller_CurriculumUnitMain::OnClickNext() {
  // Before the resume currentIndex is not yet the stored page, so clicks are ignored; on the last
  // page there is nowhere to go.
  if (!resumed_ || currentIndex + 1 >= PageCount()) return;
  CloseCurrentTemplate();
  ShowTargetTemplate(currentIndex + 1);
}

void Controller_CurriculumUnitMain::OnClickPrevious() {
  if (!resumed_ || currentIndex <= 0) return;
  CloseCurrentTemplate();
  ShowTargetTemplate(currentIndex - 1);
}

void Controller_CurriculumUnitMain::OnClickMenu(int pageIndex) {
  // The current page's own entry is accepted too: the page is then left and shown again.
  if (!resumed_ || pageIndex < 0 || pageIndex >= PageCount()) return;
  CloseCurrentTemplate();
  ShowTargetTemplate(pageIndex);
}

void Controller_CurriculumUnitMain::OnClickNavigation(bool open) {
  if (!page_) return;
  // When the toggle's event led here, it already has this state, so the call goes straight to
  // moving the window.
  page_->SetToggleState(open);
  // Only the block coding page is paused and resumed around the navigation window; other pages
  // stay as they are beneath it.
  if (!IsBlockCodingPage()) return;
  if (open)
    RunCurrentClose();
  else
    RunCurrentRefresh();
}

void Controller_CurriculumUnitMain::OnClickBackground() {
  if (!page_) return;
  // Closing an open toggle comes back through OnClickNavigation, which refreshes the page itself.
  const bool viaToggle = page_->toggle_navigation && page_->toggle_navigation->isOn();
  // The toggle was read before this call, which switches it off.
  page_->SetToggleState(false);
  if (!viaToggle && IsBlockCodingPage()) RunCurrentRefresh();
}

void Controller_CurriculumUnitMain::OnClickGuide() {
  if (!model_) return;
  // The page's close hook runs before the guide is opened over it.
  RunCurrentClose();
  Manager().OpenPopupAsync(KIVO::FRAME_KEY::PAGE_GUIDE_MAIN, engine::Args{model_->UnitKey, model_->CurriculumKey})
      .Forget();
}

void Controller_CurriculumUnitMain::OnClickFinish(const std::function<void()>& alertAction) {
  // The check may wait for the database; the flag keeps a second click from opening a second alert
  // meanwhile.
  if (isFinishClicked || !model_ || !resumed_) return;
  isFinishClicked = true;
  // The note page is recognised by the name of its object; references to pages that are gone are
  // passed over.
  auto note = std::find_if(unitTemplates.begin(), unitTemplates.end(), [](const engine::Ref<KIVO::Frame>& page) {
    return page && page->gameObject()->name.rfind(NOTE_PAGE_PREFIX, 0) == 0;
  });
  // Left empty when there is no note page, which the model takes as nothing submitted.
  std::function<bool()> onCheck;
  if (note != unitTemplates.end()) {
    // The reference is copied into the check, as it may be asked only after the database has
    // answered.
    engine::Ref<KIVO::Frame> notePage = *note;
    onCheck = [notePage] { return NoteCompletedOf(notePage.Get()); };
  }
  engine::Ref<Controller_CurriculumUnitMain> self(this);
  model_->CheckKivornoteSubmitted(
      [self, alertAction] {
        if (!self) return;
        if (alertAction) alertAction();
        // Released after the alert has been requested, so the buttons work again if the learner
        // stays.
        self->isFinishClicked = false;
      },
      onCheck);
}

void Controller_CurriculumUnitMain::CurriculumAlertPopupOnSubmit() {
  engine::Ref<Controller_CurriculumUnitMain> self(this);
  OnClickFinish([self] {
    if (!self) return;
    auto close = [self] {
      if (self) self->OnCloseUnit();
    };
    auto stay = [self] {
      if (self) self->Stay();
    };
    // The two actions change places: after a submission ok leaves the unit, without one ok stays
    // to write the note and cancel leaves.
    if (self->model_->HasSubmitted)
      self->OpenAlert("unit_submission_message", close, stay, "button_yes", "button_no");
    else
      self->OpenAlert("unit_submission_failed", stay, close, "button_write_ravurNote", "text_exit");
  });
}

void Controller_CurriculumUnitMain::CurriculumAlertPopupOnFinish() {
  engine::Ref<Controller_CurriculumUnitMain> self(this);
  OnClickFinish([self] {
    if (!self) return;
    auto close = [self] {
      if (self) self->OnCloseUnit();
    };
    auto stay = [self] {
      if (self) self->Stay();
    };
    // Unlike on submit, ok leaves in both cases; what was submitted changes the message alone.
    self->OpenAlert(self->model_->HasSubmitted ? "unit_submission_message" : "unit_exit_message", close, stay,
                    "text_exit", "button_continue");
  });
}

void Controller_CurriculumUnitMain::OpenAlert(const std::string& message, std::function<void()> ok,
                                              std::function<void()> cancel, const std::string& okLabel,
                                              const std::string& cancelLabel) {
  // The order of the arguments is the popup's contract: submitted flag, message, ok action, cancel
  // action, then their labels. Message and labels come in as localisation keys.
  Manager()
      .OpenPopupAsync(KIVO::FRAME_KEY::POPUP_CURRICULUM_ALERT,
                      engine::Args{model_->HasSubmitted, UtilMethod::GetLocalizedText(message),
                                   engine::Box::Action(std::move(ok)), engine::Box::Action(std::move(cancel)),
                                   UtilMethod::GetLocalizedText(okLabel), UtilMethod::GetLocalizedText(cancelLabel)})
      .Forget();
}

void Controller_CurriculumUnitMain::Stay() {
  // currentIndex is not touched, so the learner goes on with the same page.
  RunCurrentRefresh();
  Manager().CloseFrame(false);
}

void Controller_CurriculumUnitMain::OnCloseUnit() {
  // Lets the saving and closing start once, even if the alert's action is called again.
  if (closing_ || !model_) return;
  closing_ = true;
  // Runs before the saves, so a completion the page reports while closing is still among the flags
  // written.
  RunCurrentClose();
  // Only leaving from the last page completes the unit, index 4 of 5. It precedes
  // SaveProgressStatus, which chooses between the completed mark and the furthest page.
  if (currentIndex == PageCount() - 1) model_->SetUnitCompleted();
  model_->SaveProgressStatus(currentIndex, SetUnitComplete);
  // A submitted note also marks the last page as done. The list is tested first because back() on
  // an empty vector is undefined.
  if (model_->HasSubmitted && !model_->TemplateProgressDatas.empty()) model_->TemplateProgressDatas.back() = true;
  engine::Ref<Controller_CurriculumUnitMain> self(this);
  // The screen closes in the callback, after the flag write has ended or been skipped.
  model_->SaveUnitCompletedStatus([self] {
    // Only this page, while it is still the current one, is closed.
    if (!self || !self->page_ || Manager().CurrentPage() != self->page_.Get()) return;
    // The alert that led here is a popup, so the popups go before the page beneath them.
    Manager().CloseAllPopups();
    Manager().CloseFrame(true);
  });
}

void Controller_CurriculumUnitMain::OnCompleteTemplate(int pageIndex, bool done) {
  // Reports from pages other than the current one are dropped, as are those made while the unit is
  // still loading. A report can also take a flag back, since done is stored as it comes.
  if (!model_ || !resumed_ || pageIndex != currentIndex) return;
  if (pageIndex < static_cast<int>(model_->TemplateProgressDatas.size()))
    model_->TemplateProgressDatas[static_cast<size_t>(pageIndex)] = done;
}

void Controller_CurriculumUnitMain::OnRefresh() {
  // Until the resume, currentIndex does not yet name the page the learner will see.
  if (resumed_) RunCurrentRefresh();
}

void Controller_CurriculumUnitMain::RunCurrentRefresh() {
  KIVO::Frame* page = Current();
  // The hook is optional: a page that sets none, or a page not created yet, is passed over.
  if (page && page->OnRefresh) page->OnRefresh();
}

void Controller_CurriculumUnitMain::RunCurrentClose() {
  KIVO::Frame* page = Current();
  if (page && page->OnClose) page->OnClose();
}

bool Controller_CurriculumUnitMain::IsBlockCodingPage() const {
  return model_ && model_->GetTemplateDataKey(currentIndex) == BLOCK_CODING;
}

KIVO::Frame* Controller_CurriculumUnitMain::Current() const {
  // Checked against the frames, not the records, because during the load there are fewer frames
  // than records.
  if (currentIndex < 0 || currentIndex >= static_cast<int>(unitTemplates.size())) return nullptr;
  return unitTemplates[static_cast<size_t>(currentIndex)].Get();
}

int Controller_CurriculumUnitMain::PageCount() const {
  // Without a model the count is 0, so the range checks of the click handlers fail and nothing
  // moves.
  return model_ ? static_cast<int>(model_->TemplateDatas.size()) : 0;
}

}  // namespace Curriculum
