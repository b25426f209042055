/*
 * Builds the surroundings a learning note test needs, then drives the page inside them. SetUp
 * makes a folder for this process, opens the document store in it and signs in a user with a class
 * room, all before a test calls Open. Open creates the page and lets it run until loading ends,
 * after which Type and DestroyPage act on it. The static readers look at the stored documents and
 * the toast stack instead of the page, so they still work once it is destroyed.
 */
#include "curriculum/pages/note/tests/NoteTestSupport.h"

#include <unistd.h>

#include "app/framework/FrameKey.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/device/Application.h"
#include "platform/core/objects/Object.h"
#include "platform/device/media/DeviceCamera.h"
#include "platform/device/media/Gallery.h"

namespace Curriculum::testing {

namespace cloud = engine::cloud;

void NotePage::SetUp() {
  PageHost::SetUp();
  templates->Add(KIVO::FRAME_KEY::POPUP_TOAST, {.name = "Toast"});
  templates->Add(KIVO::FRAME_KEY::POPUP_ALERT_TWO_BUTTON, {.name = "Alert"});
  templates->Add(KIVO::FRAME_KEY::POPUP_MEDIA_SELECT, {.name = "MediaSelect"});
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the path, so whatever an earlier one left is removed first.
  dir = std::filesystem::temp_directory_path() / ("kivo-note-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  engine::Application::SetPersistentDataPath((dir / "data").string());
  // The database file lies beside "data", not in it, so a listing of the persistent data path does
  // not include it.
  ASSERT_TRUE(cloud::Cloud::OpenStore(dir / "cloud.db"));
  auto check = cloud::Cloud::CheckAndFixDependenciesAsync();
  ASSERT_TRUE(Until([&] { return check.IsCompleted(); }));
  Data::User::User user;
  user.uid = "u1";
  KIVO::UserManager::Instance()->SetCurrentUser(user);
  Data::User::ClassRoom room;
  room.schoolId = "s1";
  room.classRoomId = "c1";
  KIVO::UserManager::Instance()->EnterNewClassRoom(room);
  // The camera and gallery scripts are static and outlive a test, so both start out empty here.
  engine::DeviceCamera::Script().Clear();
  engine::Gallery::Script().Clear();
  engine::Gallery::SetCanSelectMultipleMediaTypes(true);
}

void NotePage::TearDown() {
  // The page host goes down while the store is still open, and the folder is deleted only after
  // the store has closed.
  PageHost::TearDown();
  cloud::Cloud::CloseStore();
  std::filesystem::remove_all(dir);
}

SubPage_LearningNoteTemplate* NotePage::Open(const std::string& unitKey, bool show) {
  std::shared_ptr<CurriculumTemplateData> record = Record(R"({"template_key": "learning_note"})");
  if (!record) return nullptr;
  record->curriculumKey = "first_steps";
  record->unitKey = unitKey;
  auto* view = dynamic_cast<SubPage_LearningNoteTemplate*>(OpenKind("learning_note", record));
  EXPECT_TRUE(view);
  // With show false the page is returned before it has been shown or loaded.
  if (!view || !show) return view;
  Show();
  EXPECT_TRUE(Until([&] { return Loaded(); })) << ::testing::PrintToString(log.Texts());
  return view;
}

bool NotePage::Loaded() const {
  auto* view = ViewAs<SubPage_LearningNoteTemplate>();
  return view && !view->loadingProgress->activeSelf() && view->button_setMedia->gameObject()->activeSelf();
}

Controller_LearningNoteTemplate* NotePage::Controller() const {
  return page ? page->GetComponent<Controller_LearningNoteTemplate>() : nullptr;
}

Model_LearningNoteTemplate* NotePage::Model() const {
  return page ? page->GetComponent<Model_LearningNoteTemplate>() : nullptr;
}

void NotePage::Type(const std::string& text) {
  engine::InputField* field = ViewAs<SubPage_LearningNoteTemplate>()->inputField_learningNote.Get();
  field->ActivateInputField();
  // Emptying the field first makes the text replace an existing note instead of being added to it.
  field->SetText("");
  field->InsertText(text);
  field->DeactivateInputField();
}

void NotePage::DestroyPage() {
  if (page) engine::Object::Destroy(page->gameObject());
  Seconds(0.5);
}

std::vector<cloud::StoredDocument> NotePage::Notes() {
  std::vector<cloud::StoredDocument> notes;
  for (cloud::StoredDocument& document : cloud::Cloud::documents())
    if (document.collection == Model_LearningNoteTemplate::COLLECTION) notes.push_back(std::move(document));
  return notes;
}

void NotePage::StoreNote(const std::string& id, cloud::ValueMap fields) {
  auto set = cloud::DocumentDatabase::DefaultInstance()->Collection("learningNote").Document(id).SetAsync(std::move(fields));
  // Waits for the write, so that the note is stored before the test takes its next step.
  Until([&] { return set.IsCompleted(); });
}

std::vector<engine::Args> NotePage::Toasts() {
  std::vector<engine::Args> toasts;
  for (KIVO::Frame* toast : Manager().ToastStack())
    if (auto* probe = toast->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>())
      toasts.push_back(probe->lastArgs);
  return toasts;
}

std::string NotePage::Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }

std::string NotePage::Fixture(const std::string& name) {
  return (std::filesystem::path(KIVO_SOURCE_DIR) / "curriculum/pages/note/tests/fixtures" / name).string();
}

// A folder that does not exist gives an empty list, because the error code overload yields no
// entries instead of throwing. An error while advancing ends the walk with the files found so far.
std::vector<std::filesystem::path> NotePage::FilesBelow(const std::filesystem::path& folder) const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  return files;
}

}  // namespace Curriculum::testing
