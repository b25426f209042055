/*
 * Runs a page where a learner writes a note and attaches one photo or video. The first refresh
 * loads the stored note and its media; choosing new media shows them and uploads them at once,
 * while the note record itself is written only when the page is destroyed. The controller passes
 * data between a view that wraps the widgets and a model that holds the record. Much of the work
 * outlives a click or even the page, so coroutines check their references after waiting, and two
 * counters tell late work that a newer choice has replaced it.
 */
#include "curriculum/pages/note/LearningNoteTemplate.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/cloud/MediaStore.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/tasks/Waits.h"
#include "platform/device/media/DeviceCamera.h"
#include "platform/device/media/Gallery.h"
#include "platform/ui/canvas/Canvas.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

namespace {

constexpr const char* GALLERY_TITLE = "Select an image or video";

// The file name's text after its last "."; "" when it has none.
std::string ExtensionOf(const std::string& path) {
  // The folder part is cut off first, so that a dot in a folder name does not count: "/a.b/clip"
  // gives "", while "/a/clip.old.mp4" gives "mp4".
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// The store's path: the stored one without its leading "/" (the store refuses an empty segment).
std::string StorePath(const std::string& imagePath) {
  // Only one slash is removed: "/learningNote/c/u/x.jpg" becomes "learningNote/c/u/x.jpg". The
  // record keeps the form with the slash, so each call to the store has to pass through here.
  return imagePath.starts_with('/') ? imagePath.substr(1) : imagePath;
}

// The store's end as an awaitable: the on-end action first, then the outcome.
engine::Task<> AwaitStore(std::function<void(engine::cloud::MediaStore::OnEnd)> start, std::function<void()> onEnd) {
  engine::TaskCompletionSource<> done;
  // The callback holds its own copies of done and onEnd, so it depends on nothing in the caller.
  // Running onEnd before the task completes means the loading display is already cleared when the
  // awaiting code goes on.
  start([done, onEnd](const std::optional<engine::cloud::CloudError>& error) {
    if (onEnd) onEnd();
    if (error) {
      // Turning the error into an exception lets callers handle a failed transfer in the same
      // catch as a failure thrown on the way to it.
      done.TrySetException(std::make_exception_ptr(*error));
    } else {
      done.TrySetResult();
    }
  });
  engine::Task<> ended = done.Task();
  co_await ended;
}

}  // namespace

// ---- view ----

void SubPage_LearningNoteTemplate::Initialize() {
  // The links are found by child path, so renaming or moving a child in the page's layout breaks
  // the lookup here. The methods below test a link before they use it.
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "LearningNoteImage/Button_Play", button_play);
  GameObjectExtension::LinkComponent(root, "LearningNoteImage/Button_SetMedia", button_setMedia);
  GameObjectExtension::LinkComponent(root, "VideoPlayer", videoPlayer);
  GameObjectExtension::LinkComponent(root, "LearningNoteImage/RawImage_LearningNote", rawImage_learningNote);
  // The fitter sits on the same object as the picture, so setting its ratio reshapes the picture
  // itself.
  GameObjectExtension::LinkComponent(root, "LearningNoteImage/RawImage_LearningNote", aspectRatioFitter);
  GameObjectExtension::LinkComponent(root, "WritingPanel/InputField_LearningNote", inputField_learningNote);
  GameObjectExtension::LinkGameObject(root, "LearningNoteImage/LoadingProgress", loadingProgress);
  GameObjectExtension::LinkComponent(root, "LearningNoteImage/LoadingProgress/Slider_Progress", slider_progress);
  GameObjectExtension::LinkComponent(root, "LearningNoteImage/LoadingProgress/Typography", text_progress);
  KIVO::BindClick(button_play.Get(), this, &SubPage_LearningNoteTemplate::OnClickPlay);
  KIVO::BindClick(button_setMedia.Get(), this, &SubPage_LearningNoteTemplate::OnClickSetMedia);
  // The listeners hold a reference that can be tested instead of a bare this, so an event that
  // comes after the page is gone does nothing.
  engine::Ref<SubPage_LearningNoteTemplate> self(this);
  if (videoPlayer) videoPlayer->loopPointReached.AddListener([self](engine::VideoPlayer* player) {
    if (self) self->EndReached(player);
  });
  // The hook is read when the event fires, so the controller can set OnEndEditNote after this
  // registration.
  if (inputField_learningNote) inputField_learningNote->onEndEdit.AddListener([self](const std::string&) {
    if (self && self->OnEndEditNote) self->OnEndEditNote();
  });
}

void SubPage_LearningNoteTemplate::SetProgressText(const std::string& text) {
  if (text_progress) text_progress->text = text;
}

void SubPage_LearningNoteTemplate::SetProgressPercent(float fraction) {
  // The slider works in percent while callers pass a fraction: 0.42 becomes 42. Setting it without
  // notification keeps progress from looking like input by the user.
  if (slider_progress) slider_progress->SetValueWithoutNotify(fraction * 100);
}

void SubPage_LearningNoteTemplate::SetLearningNoteImage(std::shared_ptr<engine::Texture2D> texture) {
  // The texture has to go in first, because SetImageAspectRatio reads it back from the picture.
  SetRawImageTexture(std::move(texture));
  SetImageAspectRatio();
}

void SubPage_LearningNoteTemplate::SetImageAspectRatio() {
  std::shared_ptr<engine::Texture2D> texture = GetLearningNoteImage();
  // A missing texture or a height of 0 keeps the previous ratio, which also avoids a division by
  // zero. A picture of 800 by 400 gives 2.0.
  if (aspectRatioFitter && texture && texture->height() > 0)
    aspectRatioFitter->aspectRatio = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
}

void SubPage_LearningNoteTemplate::SetLearningNoteInputField(const std::string& text) {
  if (inputField_learningNote) inputField_learningNote->SetText(text);
}

std::string SubPage_LearningNoteTemplate::GetLearningNoteInputField() const {
  return inputField_learningNote ? inputField_learningNote->text() : std::string();
}

std::shared_ptr<engine::Texture2D> SubPage_LearningNoteTemplate::GetLearningNoteImage() const {
  return rawImage_learningNote ? rawImage_learningNote->texture : nullptr;
}

void SubPage_LearningNoteTemplate::SetActiveLoadingCircle(bool shown) {
  if (loadingProgress) loadingProgress->SetActive(shown);
}

void SubPage_LearningNoteTemplate::SetPlayButtonActive(bool shown) {
  if (button_play) button_play->gameObject()->SetActive(shown);
}

void SubPage_LearningNoteTemplate::SetSetMideaButtonActive(bool shown) {
  if (button_setMedia) button_setMedia->gameObject()->SetActive(shown);
}

void SubPage_LearningNoteTemplate::SetVideoPlayerUrl(std::string url) {
  if (videoPlayer) videoPlayer->SetUrl(std::move(url));
}

void SubPage_LearningNoteTemplate::PrePareVideoPlayer() {
  if (videoPlayer) videoPlayer->Prepare();
}

void SubPage_LearningNoteTemplate::PlayVideoPlayer() {
  if (videoPlayer) videoPlayer->Play();
}

bool SubPage_LearningNoteTemplate::IsVideoPlayerPrepared() const { return videoPlayer && videoPlayer->isPrepared(); }

std::shared_ptr<engine::Texture2D> SubPage_LearningNoteTemplate::GetVideoPlayerTexture() const {
  return videoPlayer ? videoPlayer->texture() : nullptr;
}

void SubPage_LearningNoteTemplate::SetRawImageTexture(std::shared_ptr<engine::Texture2D> texture) {
  // Changes only the texture and leaves the aspect ratio as it is, unlike SetLearningNoteImage.
  // Video frames take this way.
  if (rawImage_learningNote) rawImage_learningNote->texture = std::move(texture);
}

void SubPage_LearningNoteTemplate::SetThumbnail() {
  engine::VideoPlayer* player = videoPlayer.Get();
  if (!player) return;
  // Playing from time 0 and pausing at once leaves the player at the start with its texture on the
  // picture. It serves both for a newly prepared video and for rewinding after playback ends.
  player->SetTime(0);
  player->Play();
  SetRawImageTexture(player->texture());
  player->Pause();
}

void SubPage_LearningNoteTemplate::RotateVideo(float degrees) {
  // The sign is turned round: a video rotation of 90 becomes a z angle of -90. Passing 0 sets the
  // picture upright again.
  if (rawImage_learningNote) rawImage_learningNote->transform()->SetLocalEulerAngles({0, 0, -degrees});
}

void SubPage_LearningNoteTemplate::EndReached(engine::VideoPlayer*) {
  if (OnVideoPlayDone) OnVideoPlayDone();
}

// ---- model ----

void Model_LearningNoteTemplate::Initialize() {
  downloadingMessage = KIVO::UtilMethod::GetLocalizedText("message_downloading_media");
  uploadingMessage = KIVO::UtilMethod::GetLocalizedText("message_uploading_media");
}

std::optional<engine::cloud::Query> Model_LearningNoteTemplate::GetQueryForUserSubmission() const {
  // The query needs a signed-in learner, a page record and a database. Without one of them there
  // is no query, and LoadSubmission tells the learner so.
  const std::string uid = KIVO::UserManager::Instance()->CurrentUser().uid;
  engine::cloud::DocumentDatabase* database = engine::cloud::DocumentDatabase::DefaultInstance();
  if (!TemplateData || uid.empty() || !database) return std::nullopt;
  return database->Collection(COLLECTION)
      .WhereEqualTo("uid", uid)
      .WhereEqualTo("curriculumId", TemplateData->curriculumKey)
      .WhereEqualTo("curriculumUnitId", TemplateData->unitKey);
}

void Model_LearningNoteTemplate::CreateStudentSubmission() {
  // Builds the record for a learner who has no stored note yet. The uid, curriculum and unit set
  // here are the fields that GetQueryForUserSubmission filters by, so a change on one side only
  // would keep later visits from finding the note.
  Curriculum::StudentSubmission note = Curriculum::StudentSubmission::New();
  KIVO::UserManager* users = KIVO::UserManager::Instance();
  note.companyId = users->CurrentClassRoom().schoolId;
  note.departmentId = users->CurrentClassRoom().classRoomId;
  note.uid = users->CurrentUser().uid;
  if (TemplateData) {
    note.curriculumId = TemplateData->curriculumKey;
    note.curriculumUnitId = TemplateData->unitKey;
  }
  StudentSubmission = std::move(note);
}

bool Model_LearningNoteTemplate::IsPlainName(const std::string& key) {
  // The key becomes one segment of a path, so separators and the two dot names are refused: "a.b"
  // passes, "a/b" does not. The explicit length of 3 is needed because the set contains a zero
  // character, which would otherwise end the string early.
  return !key.empty() && key != "." && key != ".." && key.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool Model_LearningNoteTemplate::GetMediaPath(bool isVideo) {
  if (!StudentSubmission) return false;
  Curriculum::StudentSubmission& note = *StudentSubmission;
  // The file is named after the learner, so photos for one unit share one path and a new photo
  // takes the place of the last. With uid "u1", a photo is "u1.jpg" and an mp4 video "u1.mp4".
  const std::string fileName = note.uid + "." + (isVideo ? videoExtention : std::string("jpg"));
  if (!IsPlainName(note.curriculumId) || !IsPlainName(note.curriculumUnitId) || !IsPlainName(note.uid) ||
      !IsPlainName(fileName))
    return false;
  // The record changes only after all parts have passed, so a false result leaves the earlier path
  // in place.
  note.imagePath = "/learningNote/" + note.curriculumId + "/" + note.curriculumUnitId + "/" + fileName;
  return true;
}

void Model_LearningNoteTemplate::SetVideoInfo(const std::string& path) {
  // Has to run before GetMediaPath and UploadVideo for the same video: the first takes the
  // extension from here, the second the file.
  videoUrl = path;
  videoExtention = ExtensionOf(path);
}

float Model_LearningNoteTemplate::GetVideoRotation() const {
  // A video picked during this visit is measured from its file. A video fetched from the store
  // leaves videoUrl unset, so the rotation saved with the note is used.
  if (videoUrl) return engine::Gallery::GetVideoProperties(*videoUrl).rotation;
  return StudentSubmission ? StudentSubmission->videoRotation : 0;
}

// Copies of the hook and message, so that a late report never reaches a destroyed model.
std::function<void(float)> Model_LearningNoteTemplate::UploadProgress() const {
  return [report = SetProgress, message = uploadingMessage](float p) {
    if (report) report(message, p);
  };
}

engine::Task<> Model_LearningNoteTemplate::UploadPhotoToServer(std::vector<uint8_t> jpegBytes,
                                                               std::function<void()> onEnd) {
  const std::string path = StudentSubmission ? StorePath(StudentSubmission->imagePath) : std::string();
  std::function<void(float)> progress = UploadProgress();
  // The path, the progress hook and the bytes travel inside the function, so the upload does not
  // need the model once it has begun. The bytes are moved out when it runs, so it can serve for
  // one upload only.
  return AwaitStore(
      [bytes = std::move(jpegBytes), path, progress](engine::cloud::MediaStore::OnEnd end) mutable {
        engine::cloud::MediaStore::UploadPhoto(std::move(bytes), path, progress, std::move(end));
      },
      std::move(onEnd));
}

engine::Task<> Model_LearningNoteTemplate::UploadVideo(std::function<void()> onEnd) {
  const std::string path = StudentSubmission ? StorePath(StudentSubmission->imagePath) : std::string();
  // The video is handed over as a file path and not as bytes, so the file has to stay in place
  // while the store reads it.
  const std::string file = videoUrl.value_or("");
  std::function<void(float)> progress = UploadProgress();
  return AwaitStore(
      [file, path, progress](engine::cloud::MediaStore::OnEnd end) {
        engine::cloud::MediaStore::UploadVideo(file, path, progress, std::move(end));
      },
      std::move(onEnd));
}

// ---- controller: the note ----

void Controller_LearningNoteTemplate::SetFrame(KIVO::Frame* frame) {
  // A frame of another type turns into an empty reference, which the methods below test for.
  view_ = engine::Ref<SubPage_LearningNoteTemplate>(dynamic_cast<SubPage_LearningNoteTemplate*>(frame));
}

void Controller_LearningNoteTemplate::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_LearningNoteTemplate>(dynamic_cast<Model_LearningNoteTemplate*>(model));
}

void Controller_LearningNoteTemplate::Initialize() {
  SubPage_LearningNoteTemplate* view = view_.Get();
  if (!view) return;
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  // Wraps a member function so that the view can hold it as a plain callback. The reference is
  // tested at each call, so a click after the controller is gone does nothing.
  auto call = [self](void (Controller_LearningNoteTemplate::*method)()) {
    return [self, method] {
      if (self) (self.Get()->*method)();
    };
  };
  view->OnClickSetMedia = call(&Controller_LearningNoteTemplate::OnClickSetVideo);
  view->OnClickPlay = call(&Controller_LearningNoteTemplate::OnClickPlay);
  view->OnVideoPlayDone = call(&Controller_LearningNoteTemplate::OnVideoPlayDone);
  view->OnEndEditNote = call(&Controller_LearningNoteTemplate::ReportIfHandedIn);
  // Taken now, while the picture still shows what the layout came with; OnRefresh puts it back
  // before loading.
  defaultTexture = view->GetLearningNoteImage();
  if (Model_LearningNoteTemplate* model = model_.Get()) model->SetProgress = [self](const std::string& text, float p) {
    if (self) self->SetProgress(text, p);
  };
}

void Controller_LearningNoteTemplate::OnOpen(const engine::Args& objects) {
  Model_LearningNoteTemplate* model = model_.Get();
  if (!model) return;
  // The arguments go by position: the page record first, the completion callback second.
  model->TemplateData = RecordArgOf<LearningNoteTemplateData>(*this, objects, 0);
  OnCompleted = CallbackArgOf(*this, objects, 1);
}

void Controller_LearningNoteTemplate::OnRefresh() {
  if (isLoaded || !view_ || !model_) return;
  // Set before the loading starts, so that a refresh during the load cannot start a second one,
  // and a later refresh cannot write the stored text over what the learner has typed. A failed
  // load is not repeated either.
  isLoaded = true;
  view_->SetLearningNoteImage(defaultTexture);
  LoadSubmission().Forget();
}

void Controller_LearningNoteTemplate::SetProgress(const std::string& text, float fraction) {
  SubPage_LearningNoteTemplate* view = view_.Get();
  if (!view) return;
  view->SetProgressPercent(fraction);
  // The fraction is shown as a whole percent: 0.256 ends the text with "26%".
  view->SetProgressText(text + " " + std::to_string(engine::Mathf::RoundToInt(fraction * 100)) + "%");
}

void Controller_LearningNoteTemplate::SetLoadingDone(bool done) {
  SubPage_LearningNoteTemplate* view = view_.Get();
  if (!view) return;
  // The loading display and the media button take turns, so no new media can be chosen while the
  // stored note is loading.
  view->SetActiveLoadingCircle(!done);
  view->SetSetMideaButtonActive(done);
}

void Controller_LearningNoteTemplate::SetImage(std::shared_ptr<engine::Texture2D> texture) {
  SubPage_LearningNoteTemplate* view = view_.Get();
  if (!view) return;
  view->SetLearningNoteImage(std::move(texture));
  // A photo has nothing to play. This also ends the loading display, so HandOver has to switch it
  // on after this call and not before.
  view->SetPlayButtonActive(false);
  view->SetActiveLoadingCircle(false);
  view->SetSetMideaButtonActive(true);
}

bool Controller_LearningNoteTemplate::CheckRavurNoteIsCompleted() const {
  // IsMediaLoaded becomes true when a hand-over starts, before the upload has succeeded; Restore
  // can set it back.
  return view_ && model_ && !view_->GetLearningNoteInputField().empty() && model_->IsMediaLoaded;
}

void Controller_LearningNoteTemplate::ShowErrorToast() {
  KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText(ERROR_KEY), KIVO::TOAST_CODE::ERROR);
}

// The unit player's own test: a stored note with text and media, or this visit's text and media.
void Controller_LearningNoteTemplate::ReportIfHandedIn() {
  // An upload or a load can end after the learner has moved to another page; completion is then
  // not reported from the hidden one.
  const bool current = view_ && view_->gameObject()->activeInHierarchy();
  if (OnCompleted && current && (storedNoteHandedIn || CheckRavurNoteIsCompleted())) OnCompleted(true);
}

engine::Task<> Controller_LearningNoteTemplate::LoadSubmission() {
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  Model_LearningNoteTemplate* model = model_.Get();
  // The bar is set to 0 before SetLoadingDone shows it, so no old value appears.
  model->SetProgress(model->downloadingMessage, 0);
  SetLoadingDone(false);
  std::optional<engine::cloud::Query> query = model->GetQueryForUserSubmission();
  if (!query) {
    // Nothing could be saved for this visit, so the learner hears it now.
    engine::Log::Warning("The learning note is not loaded: no signed-in learner, page record or database");
    SetLoadingDone(true);
    ShowErrorToast();
    co_return;
  }
  engine::Task<engine::cloud::QuerySnapshot> get = query->GetSnapshotAsync();
  // Named: a temporary inside a co_await expression is not safe with this compiler.
  engine::Task<> answered = engine::WaitUntil([get] { return get.IsCompleted(); });
  co_await answered;
  // The page may have been closed during the wait, so both references are tested before anything
  // is touched.
  if (!self || !model_) co_return;
  engine::cloud::QuerySnapshot snapshot;
  try {
    snapshot = get.Result();
  } catch (const std::exception& error) {
    // No record is created on this path. OnDestroy then finds none and saves nothing, so a stored
    // note that could not be read is not doubled by an empty one.
    engine::Log::Error(std::string("The learning note could not be loaded: ") + error.what());
    SetLoadingDone(true);
    ShowErrorToast();
    co_return;
  }
  std::optional<Curriculum::StudentSubmission> found;
  for (const engine::cloud::DocumentSnapshot& document : snapshot.documents) {
    try {
      // If several documents match, the last one that converts wins. One that fails to convert is
      // passed over and does not stop the others.
      found = document.ConvertTo<Curriculum::StudentSubmission>();
    } catch (const std::exception& error) {
      engine::Log::Warning(std::string("A learning note document is skipped: ") + error.what());
    }
  }
  // Read again because the pointer taken before the wait may no longer be valid.
  model = model_.Get();
  if (!found) {
    SetLoadingDone(true);
    // Without this record, GetMediaPath would refuse each choice and OnDestroy would have nothing
    // to save.
    model->CreateStudentSubmission();
    co_return;
  }
  model->StudentSubmission = *found;
  // Both parts are needed: a stored text without media does not count as handed in.
  storedNoteHandedIn = !found->text.empty() && !found->imagePath.empty();
  view_->SetLearningNoteInputField(found->text);
  if (!found->imagePath.empty()) {
    engine::Task<> fetch = FetchMedia(found->imagePath);
    // The loading display stays until the fetch has ended. FetchMedia logs its own failures, so
    // the text remains usable when the media cannot be fetched.
    co_await fetch;
  }
  if (!self) co_return;
  SetLoadingDone(true);
  // A note completed on an earlier visit reports as soon as it has loaded.
  ReportIfHandedIn();
}

engine::Task<> Controller_LearningNoteTemplate::FetchMedia(std::string imagePath) {
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  engine::cloud::MediaItem item;
  try {
    engine::Task<engine::cloud::MediaItem> fetch = engine::cloud::MediaStore::Fetch(StorePath(imagePath));
    item = co_await fetch;
  } catch (const std::exception& error) {
    engine::Log::Error("The learning note's media at " + imagePath + " could not be fetched: " + error.what());
    co_return;
  }
  if (!self) co_return;
  // A photo comes as a texture and a video as a local file. An item with neither leaves the
  // picture as it was.
  if (item.texture) {
    SetImage(item.texture);
  } else if (!item.localVideoPath.empty()) {
    PrepareVideo(item.localVideoPath);
  }
}

void Controller_LearningNoteTemplate::OnDestroy() {
  Model_LearningNoteTemplate* model = model_.Get();
  if (!model || !model->StudentSubmission) return;
  // Works on a copy, because the saving goes on after the model is gone.
  Curriculum::StudentSubmission note = *model->StudentSubmission;
  // If the view has gone first, the stored text stands in and the text counts as unchanged.
  const std::string text = view_ ? view_->GetLearningNoteInputField() : note.text;
  const bool textChanged = text != note.text;
  note.text = text;
  // A visit that changed nothing writes nothing, so the note keeps its updateDate.
  if (!textChanged && !isLearningNoteImageModified) return;
  // The rotation as it was before a hand-over still running, for the case that it fails.
  MediaChoice before = beforePendingHandOver;
  // Has to come before the next step, which may overwrite the note's rotation with that of the
  // newly chosen video.
  before.videoRotation = before.videoUrl ? engine::Gallery::GetVideoProperties(*before.videoUrl).rotation
                                         : note.videoRotation;
  if (model->videoUrl) note.videoRotation = model->GetVideoRotation();
  std::optional<engine::Task<bool>> pending;
  // Only an unfinished upload matters here. After a finished one, the record already holds the
  // path to save.
  if (pendingHandOver && !pendingHandOver->IsCompleted()) pending = pendingHandOver;
  UploadStudentSubmission(std::move(note), textChanged, pending, std::move(before)).Forget();
}

// Runs on after the page is gone, on its own copies. A hand-over still running decides the path: a
// failed one leaves the path (and whether media count as modified) as before that choice.
engine::Task<> Controller_LearningNoteTemplate::UploadStudentSubmission(Curriculum::StudentSubmission note,
                                                                        bool textChanged,
                                                                        std::optional<engine::Task<bool>> pending,
                                                                        MediaChoice before) {
  if (pending) {
    engine::Task<bool> handOver = *pending;
    const bool stored = co_await handOver;
    if (!stored) {
      // Suppose the record held "u1.jpg" and a video upload fails: the path goes back to "u1.jpg",
      // so the saved note does not name a file that never arrived.
      note.imagePath = before.imagePath;
      note.videoRotation = before.videoRotation;
      // The failed media were the only change, so there is nothing left to save.
      if (!textChanged && !before.isModified) co_return;
    }
  }
  engine::Task<> save = Model_LearningNoteTemplate::UploadStudentSubmissionDataToFirestore(std::move(note));
  co_await save;
}

engine::Task<> Model_LearningNoteTemplate::UploadStudentSubmissionDataToFirestore(Curriculum::StudentSubmission note) {
  engine::cloud::DocumentDatabase* database = engine::cloud::DocumentDatabase::DefaultInstance();
  if (!database) {
    engine::Log::Error("The learning note could not be saved: the document database is unavailable");
    Controller_LearningNoteTemplate::ShowErrorToast();
    co_return;
  }
  engine::cloud::CollectionReference collection = database->Collection(COLLECTION);
  // A note without an id gets a new document; one that was loaded is written back to its own, so a
  // unit does not collect a note per visit.
  engine::cloud::DocumentReference document = note.id.empty() ? collection.Document() : collection.Document(note.id);
  // The id is stored inside the note as well, so that the next visit can find the same document
  // again.
  note.id = document.Id();
  note.updateDate = engine::cloud::Timestamp::Now();
  try {
    engine::Task<> write = document.SetAsync(note);
    co_await write;
  } catch (const std::exception& error) {
    // The failure ends here with a log line and a toast, because OnDestroy starts the saving
    // without waiting for it and nobody could catch an exception.
    engine::Log::Error(std::string("The learning note could not be saved: ") + error.what());
    Controller_LearningNoteTemplate::ShowErrorToast();
  }
}

// ---- controller: choosing and handing over media ----

Controller_LearningNoteTemplate::MediaChoice Controller_LearningNoteTemplate::CurrentChoice() const {
  const Model_LearningNoteTemplate* model = model_.Get();
  // Has to be taken before a new choice changes any field, or Restore would bring back the failed
  // choice itself. The rotation is not filled in; OnDestroy works it out when it needs it.
  MediaChoice choice;
  choice.isModified = isLearningNoteImageModified;
  choice.isVideo = isUploadingVideo;
  if (!model) return choice;
  choice.imagePath = model->StudentSubmission ? model->StudentSubmission->imagePath : "";
  choice.isMediaLoaded = model->IsMediaLoaded;
  choice.videoUrl = model->videoUrl;
  choice.videoExtention = model->videoExtention;
  return choice;
}

void Controller_LearningNoteTemplate::Restore(const MediaChoice& choice) {
  // Undoes a failed choice field by field. A field added to CurrentChoice needs its line here too.
  // The picture on screen is not touched.
  isLearningNoteImageModified = choice.isModified;
  isUploadingVideo = choice.isVideo;
  Model_LearningNoteTemplate* model = model_.Get();
  if (!model) return;
  if (model->StudentSubmission) model->StudentSubmission->imagePath = choice.imagePath;
  model->IsMediaLoaded = choice.isMediaLoaded;
  model->videoUrl = choice.videoUrl;
  model->videoExtention = choice.videoExtention;
}

engine::Task<> Controller_LearningNoteTemplate::HandOver(bool isVideo, MediaChoice before) {
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  Model_LearningNoteTemplate* model = model_.Get();
  SubPage_LearningNoteTemplate* view = view_.Get();
  if (!model || !view) co_return;
  // These fields describe the new media before the upload has succeeded, so that leaving the page
  // meanwhile counts as a change. A failure takes them back through Restore.
  isLearningNoteImageModified = true;
  model->IsMediaLoaded = true;
  isUploadingVideo = isVideo;
  // Gives this choice its number. If a photo gets 1 and a video 2 while the photo is still
  // uploading, the photo finds 1 != 2 at its end and leaves the fields to the video.
  const int choice = ++choiceCount;
  engine::TaskCompletionSource<bool> outcome;
  // OnDestroy may wait for this outcome before it saves, so each path from here on has to set a
  // result; otherwise that save would never go on.
  pendingHandOver = outcome.Task();
  beforePendingHandOver = before;

  std::string error;
  // The call also writes the new path into the record, which the uploads below read.
  if (!model->GetMediaPath(isVideo)) {
    error = model->StudentSubmission ? "a curriculum, unit or learner key cannot form a media path"
                                     : "the page has no note record";
  } else {
    view->SetActiveLoadingCircle(true);
    // The upload can outlast the page, so the callback tests the page before it hides the loading
    // display.
    engine::Ref<SubPage_LearningNoteTemplate> page(view);
    auto onEnd = [page] {
      if (page) page->SetActiveLoadingCircle(false);
    };
    try {
      // The photo is taken from what the page shows, so ChoosePhoto has to set the picture before
      // it calls HandOver.
      std::shared_ptr<engine::Texture2D> shown = view->GetLearningNoteImage();
      engine::Task<> upload = isVideo ? model->UploadVideo(onEnd)
                                      : model->UploadPhotoToServer(shown ? shown->EncodeToJPG() : std::vector<uint8_t>{}, onEnd);
      co_await upload;
    } catch (const std::exception& failure) {
      error = failure.what();
      // An empty error stands for success further down, so a failure without a text needs one.
      if (error.empty()) error = "the media store failed";
    }
  }
  // Set before the test of self: when the page is already gone, the save started by OnDestroy may
  // be waiting for exactly this result.
  outcome.TrySetResult(error.empty());
  if (!error.empty()) {
    engine::Log::Error("The learning note's media could not be handed over: " + error);
    ShowErrorToast();
  }
  if (!self) co_return;
  // ChoosePhoto already brings the media button back through SetImage; for a video it happens
  // here.
  if (isVideo) SetLoadingDone(true);
  if (choice != choiceCount) co_return;  // a later choice owns the media fields now
  if (!error.empty()) {
    Restore(before);
    co_return;
  }
  // With text already written, this upload is what completes the note.
  ReportIfHandedIn();
}

void Controller_LearningNoteTemplate::OnClickSetVideo() {
  engine::Transform* parent = transform()->parent();
  // The popup gets the canvas found two levels above this page; if a level or the canvas is
  // missing, it gets an empty reference.
  engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  engine::Canvas* canvas = grandparent ? grandparent->GetComponent<engine::Canvas>() : nullptr;
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  // The popup holds these actions and may still be open when the page closes, so each tests the
  // controller first.
  engine::Box::Action takePhoto = [self] {
    if (self) self->TakePicture(PHOTO_MAX_SIZE);
  };
  engine::Box::Action recordVideo = [self] {
    if (self) self->RecordVideo();
  };
  engine::Box::Action gallery = [self] {
    if (self) self->PicFromGallery();
  };
  KIVO::UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_MEDIA_SELECT,
                       {engine::Ref<engine::Canvas>(canvas), takePhoto, recordVideo, gallery})
      .Forget();
}

void Controller_LearningNoteTemplate::TakePicture(int maxSize) {
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  // The two answers come by different ways: the path through the callback, the permission as the
  // return value. A refused permission therefore opens the alert here.
  engine::MediaPermission permission = engine::DeviceCamera::TakePicture(
      [self, maxSize](std::optional<std::string> path) {
        if (self) self->OnPhotoPicked(std::move(path), maxSize);
      },
      maxSize);
  if (permission == engine::MediaPermission::DENIED) OpenAccessDeniedAlert();
}

void Controller_LearningNoteTemplate::OnPhotoPicked(std::optional<std::string> path, int maxSize) {
  // No path means that no photo was taken, and the note stays as it is.
  if (!path) return;
  ChoosePhoto(engine::Gallery::LoadImageAtPath(*path, maxSize));
}

void Controller_LearningNoteTemplate::RecordVideo() {
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  engine::MediaPermission permission = engine::DeviceCamera::RecordVideo(
      [self](std::optional<std::string> path) {
        if (self && path) self->ChooseVideo(*path);
      },
      engine::VideoQuality::DEFAULT, 0, 0, engine::PreferredCamera::DEFAULT);
  if (permission == engine::MediaPermission::DENIED) OpenAccessDeniedAlert();
}

void Controller_LearningNoteTemplate::PicFromGallery() {
  // Where photos and videos cannot be offered together, the gallery choice does nothing.
  if (!engine::Gallery::CanSelectMultipleMediaTypes()) return;
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  engine::MediaPermission permission = engine::Gallery::GetMixedMedia(
      [self](std::optional<std::string> path) {
        if (self) self->OnGalleryPicked(std::move(path));
      },
      engine::MediaType::IMAGE | engine::MediaType::VIDEO, GALLERY_TITLE);
  if (permission == engine::MediaPermission::DENIED) OpenAccessDeniedAlert();
}

void Controller_LearningNoteTemplate::OnGalleryPicked(std::optional<std::string> path) {
  if (!path) return;
  // One picker serves both kinds, so the file itself decides which way it goes; other types are
  // ignored.
  switch (engine::Gallery::GetMediaTypeOfFile(*path)) {
    case engine::MediaType::IMAGE:
      // PHOTO_MAX_SIZE is not applied here, but ChoosePhoto still brings the picture to the note's
      // fixed size.
      ChoosePhoto(engine::Gallery::LoadImageAtPath(*path, -1));
      break;
    case engine::MediaType::VIDEO:
      ChooseVideo(*path);
      break;
    default:
      break;
  }
}

void Controller_LearningNoteTemplate::ChoosePhoto(std::shared_ptr<engine::Texture2D> loaded) {
  if (!loaded || !view_) return;
  std::shared_ptr<engine::Texture2D> cropped = CropTexture(*loaded, NOTE_WIDTH, NOTE_HEIGHT);
  // Cropping comes before any change, so a picture that cannot be cropped leaves the earlier media
  // in place.
  if (!cropped) return;
  const MediaChoice before = CurrentChoice();
  ++previewCount;  // a video preview still preparing no longer speaks for the picture
  // An earlier video may have turned the picture, and a photo must not inherit that angle.
  view_->RotateVideo(0);
  SetImage(cropped);
  // Comes last, because it uploads the picture set just above.
  HandOver(false, before).Forget();
}

void Controller_LearningNoteTemplate::ChooseVideo(const std::string& path) {
  Model_LearningNoteTemplate* model = model_.Get();
  if (!model) return;
  const MediaChoice before = CurrentChoice();
  // Comes after the snapshot, so that a failure can bring back the earlier video, and before the
  // two calls below, which need the new file and its extension.
  model->SetVideoInfo(path);
  PrepareVideo(path);
  HandOver(true, before).Forget();
}

void Controller_LearningNoteTemplate::PrepareVideo(std::string path) { Preview(std::move(path)).Forget(); }

engine::Task<> Controller_LearningNoteTemplate::Preview(std::string path) {
  engine::Ref<Controller_LearningNoteTemplate> self(this);
  engine::Ref<SubPage_LearningNoteTemplate> page = view_;
  if (!page) co_return;
  // Each preview takes a number. If another video or a photo is chosen while this one prepares,
  // the numbers differ after the wait and this preview leaves the picture alone.
  const int preview = ++previewCount;
  page->SetVideoPlayerUrl(std::move(path));
  page->PrePareVideoPlayer();
  // Ends with the page too, so that no wait outlives it.
  engine::Task<> prepared = engine::WaitUntil([page] { return !page || page->IsVideoPlayerPrepared(); });
  co_await prepared;
  // The wait also ends when the page closes, so its end does not mean that the video is ready.
  if (!self || !page || preview != previewCount) co_return;
  page->RotateVideo(model_ ? model_->GetVideoRotation() : 0);
  page->SetPlayButtonActive(true);
  page->SetThumbnail();
  page->SetRawImageTexture(page->GetVideoPlayerTexture());
}

void Controller_LearningNoteTemplate::OnClickPlay() {
  SubPage_LearningNoteTemplate* view = view_.Get();
  // A click before the video is ready is ignored. During playback the button is hidden, and
  // OnVideoPlayDone brings it back.
  if (!view || !view->IsVideoPlayerPrepared()) return;
  view->SetPlayButtonActive(false);
  view->PlayVideoPlayer();
}

void Controller_LearningNoteTemplate::OnVideoPlayDone() {
  SubPage_LearningNoteTemplate* view = view_.Get();
  if (!view) return;
  // Goes back to the start, so the next click plays the video from the beginning.
  view->SetThumbnail();
  view->SetPlayButtonActive(true);
}

void Controller_LearningNoteTemplate::OpenAccessDeniedAlert() {
  engine::Box::Action confirm = [] {
    // The alert is closed before the app's settings open, so it is no longer there when the
    // learner returns.
    KIVO::UIManager::Instance()->CloseFrame(false);
    RedirectToSettings();
  };
  KIVO::UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_ALERT_TWO_BUTTON,
                       {KIVO::UtilMethod::GetLocalizedText("title_Access_denied"),
                        KIVO::UtilMethod::GetLocalizedText("message_storage_permission_denied"), confirm, nullptr,
                        KIVO::UtilMethod::GetLocalizedText("button_ok")})
      .Forget();
}

void Controller_LearningNoteTemplate::RedirectToSettings() {
  try {
    engine::Application::OpenAppSettings();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("The app's settings could not be opened: ") + error.what());
  }
}

// ---- crop ----

// The centre of the source at the target's aspect, read once and blended bilinearly in one pass over
// the target; channels are rounded halves-to-even.
std::shared_ptr<engine::Texture2D> Controller_LearningNoteTemplate::CropTexture(const engine::Texture2D& source,
                                                                                int targetWidth, int targetHeight) {
  const int w = source.width(), h = source.height();
  // Sizes of zero or less would lead to divisions by zero below, so they give no texture, and
  // ChoosePhoto then stops.
  if (w <= 0 || h <= 0 || targetWidth <= 0 || targetHeight <= 0) return nullptr;
  const std::vector<engine::Color32> pixels = source.GetPixels32();
  // The reads below rely on one pixel for each position; a shorter list would be read past its
  // end.
  if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return nullptr;

  const float aspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
  float scale = 0;
  int offsetX = 0, offsetY = 0;
  if (static_cast<float>(w) / static_cast<float>(h) > aspect) {
    // The source is too wide, so the full height is used and the sides are cut. From 1200 by 400
    // to 200 by 100, the aspect is 2, the scale 100/400 = 0.25 and offsetX (1200 - 800) / 2 = 200.
    // Target column 10 then reads source column 200 + 10 / 0.25 = 240.
    scale = static_cast<float>(targetHeight) / static_cast<float>(h);
    offsetX = static_cast<int>((static_cast<float>(w) - aspect * static_cast<float>(h)) / 2);
  } else {
    // The source is too tall or fits exactly, so the full width is used. From 400 by 600 to 200 by
    // 100, the scale is 0.5 and offsetY (600 - 200) / 2 = 200, so the rows read start at 200. An
    // exact fit gives an offset of 0.
    scale = static_cast<float>(targetWidth) / static_cast<float>(w);
    offsetY = static_cast<int>((static_cast<float>(h) - static_cast<float>(w) / aspect) / 2);
  }

  struct Channels {
    float r, g, b, a;
  };
  auto read = [&](int x, int y) {
    // Pixels lie row by row, so the index is y * w + x.
    const engine::Color32 c = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    return Channels{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
  };
  auto lerp = [](Channels p, Channels q, float t) {
    return Channels{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  };
  // Clamping comes before the conversion, because a value slightly above 1 would pass 255 and wrap
  // round in eight bits.
  auto byte = [](float v) { return static_cast<uint8_t>(engine::Mathf::RoundToInt(std::clamp(v, 0.0f, 1.0f) * 255)); };

  std::vector<engine::Color32> target(static_cast<size_t>(targetWidth) * static_cast<size_t>(targetHeight));
  for (int y = 0; y < targetHeight; ++y) {
    // Enlarging can point past the last row. From 2 by 2 to 4 by 4 the scale is 2, so row 3 asks
    // for 1.5; without the clamp to 1, the rounding up below would read row 2, which does not
    // exist.
    const float sy = std::clamp(static_cast<float>(offsetY) + static_cast<float>(y) / scale, 0.0f,
                                static_cast<float>(h - 1));
    // The two rows around the position: 1.25 gives rows 1 and 2 with a weight of 0.25 for the
    // second. A whole number gives the same row twice and a weight of 0.
    const int y0 = static_cast<int>(std::floor(sy)), y1 = static_cast<int>(std::ceil(sy));
    const float fy = sy - static_cast<float>(y0);
    for (int x = 0; x < targetWidth; ++x) {
      const float sx = std::clamp(static_cast<float>(offsetX) + static_cast<float>(x) / scale, 0.0f,
                                  static_cast<float>(w - 1));
      const int x0 = static_cast<int>(std::floor(sx)), x1 = static_cast<int>(std::ceil(sx));
      const float fx = sx - static_cast<float>(x0);
      // Blends down each of the two columns first, then across between them. With 0.2 on the left,
      // 0.6 on the right and fx 0.5, the channel becomes 0.4.
      const Channels left = lerp(read(x0, y0), read(x0, y1), fy);
      const Channels right = lerp(read(x1, y0), read(x1, y1), fy);
      const Channels c = lerp(left, right, fx);
      target[static_cast<size_t>(y) * static_cast<size_t>(targetWidth) + static_cast<size_t>(x)] =
          engine::Color32{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
  }
  // The result is a new texture and the source is left unchanged. Apply comes after the pixels are
  // set, so that they take effect.
  auto texture = std::make_shared<engine::Texture2D>(targetWidth, targetHeight, engine::TextureFormat::RGBA32, true);
  texture->SetPixels32(target);
  texture->Apply(true);
  return texture;
}

}  // namespace Curriculum
