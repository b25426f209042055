// The learning note on its shipped template: load and save of "learningNote" documents, the media
// path and hand-over, completion callbacks, capture with scripted replies, and the video preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/framework/FrameKey.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitPopups.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "curriculum/catalogue/lists/CurriculumPage.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/lists/LearningSubPages.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "curriculum/pages/note/tests/NoteTestSupport.h"
#include "platform/cloud/MediaStore.h"
#include "platform/core/device/Application.h"
#include "platform/device/media/DeviceCamera.h"
#include "platform/device/media/Gallery.h"

namespace Curriculum::testing {
namespace {

namespace cloud = engine::cloud;
using engine::MediaReply;

constexpr const char* UNIT = "first_steps_u01";
// The path starts with a slash, while the media store is asked for names without it. The extension
// is "jpg" for a photo whatever the chosen file was called, and "u1" is the learner's uid.
constexpr const char* PHOTO_PATH = "/learningNote/first_steps/first_steps_u01/u1.jpg";

std::string Field(const cloud::StoredDocument& document, const std::string& name) {
  auto it = document.fields.find(name);
  return it == document.fields.end() ? "<none>" : it->second.As<std::string>();
}

cloud::Timestamp Time(const cloud::StoredDocument& document, const std::string& name) {
  return document.fields.at(name).As<cloud::Timestamp>();
}

// Strict order: seconds decide first and nanoseconds break the tie, so (5, 900) is before (6, 0),
// and equal times are not before each other.
bool Before(cloud::Timestamp a, cloud::Timestamp b) {
  return a.seconds < b.seconds || (a.seconds == b.seconds && a.nanoseconds < b.nanoseconds);
}

// Captures are scripted: the reply is queued first, then the controller asks for it, and Seconds
// lets the load and the hand-over finish. A test that needs to look at a hand-over halfway queues
// and calls by itself, without these helpers.
class LearningNote : public NotePage {
 protected:
  // A photo from the camera, through the media popup, and its hand-over.
  void TakePhoto() {
    engine::DeviceCamera::Script().Queue(MediaReply::Path(Fixture("photo.jpg")));
    Controller()->TakePicture(Controller_LearningNoteTemplate::PHOTO_MAX_SIZE);
    Seconds(0.3);
  }
  void PickFromGallery(const std::string& fixture) {
    engine::Gallery::Script().Queue(MediaReply::Path(Fixture(fixture)));
    Controller()->PicFromGallery();
    Seconds(0.3);
  }
  // The count is the total of toasts since the test began, so loops pass the number before the
  // pass plus one. A failed ASSERT here leaves just this helper, and the calling test goes on.
  void ExpectErrorToast(size_t count = 1) {
    std::vector<engine::Args> toasts = Toasts();
    ASSERT_EQ(toasts.size(), count) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(toasts.back().Get<std::string>(0), Text("message_popup_submit_learningNote_error"));
    EXPECT_EQ(toasts.back().GetEnum<KIVO::TOAST_CODE>(1), KIVO::TOAST_CODE::ERROR);
  }
  void UseVideoFixture() {
    // The rotation of 90 degrees is what the saved record and the turned preview are checked
    // against, and the length of 2 seconds sets how long a test must wait for the end of the clip.
    engine::Gallery::SetVideoProperties(Fixture("clip.mp4"), {.rotation = 90});
    engine::VideoPlayer::SetClip(Fixture("clip.mp4"), {.length = 2.0});
  }
};

TEST_F(LearningNote, AFirstVisitCreatesARecordOfTheClassRoomAndWritesNothingUnchanged) {
  // The pass without a class room has to come second, because Exit is not undone within the test.
  for (bool inClassRoom : {true, false}) {
    SCOPED_TRACE(inClassRoom ? "in a class room" : "without a class room");
    if (!inClassRoom) KIVO::UserManager::Instance()->CurrentClassRoom().Exit();
    SubPage_LearningNoteTemplate* view = Open();
    ASSERT_TRUE(view);
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
    ASSERT_TRUE(Controller()->defaultTexture) << "the template's default picture";
    EXPECT_EQ(view->GetLearningNoteImage(), Controller()->defaultTexture);
    const std::optional<StudentSubmission>& note = Model()->StudentSubmission;
    ASSERT_TRUE(note);
    EXPECT_EQ(note->companyId, inClassRoom ? "s1" : "");
    EXPECT_EQ(note->departmentId, inClassRoom ? "c1" : "");
    EXPECT_EQ(note->uid, "u1");
    EXPECT_EQ(note->curriculumId, "first_steps");
    EXPECT_EQ(note->curriculumUnitId, UNIT);
    EXPECT_EQ(note->id, "");
    EXPECT_EQ(note->videoRotation, 0);
    EXPECT_EQ(note->createDate, note->updateDate);
    EXPECT_TRUE(Notes().empty());
    // The save runs when the page is destroyed, so the collection is checked on both sides of it.
    // A mere visit must leave no empty note behind.
    DestroyPage();
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(Toasts().empty());
  }
}

TEST_F(LearningNote, ATypedNoteIsSavedWholeAndFoundAgainAndAChangedTextRewritesThatDocument) {
  ASSERT_TRUE(Open());
  Type("I lit the LED");
  DestroyPage();
  std::vector<cloud::StoredDocument> notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  const cloud::StoredDocument first = notes[0];
  EXPECT_EQ(first.id.size(), 20u);
  // The id is generated at the first save and has to be in the document as well, because the next
  // visit takes the record's id from there to rewrite the same document.
  EXPECT_EQ(Field(first, "id"), first.id);
  EXPECT_EQ(Field(first, "text"), "I lit the LED");
  EXPECT_EQ(Field(first, "uid"), "u1");
  EXPECT_EQ(Field(first, "companyId"), "s1");
  EXPECT_EQ(Field(first, "departmentId"), "c1");
  EXPECT_EQ(Field(first, "curriculumId"), "first_steps");
  EXPECT_EQ(Field(first, "curriculumUnitId"), UNIT);
  EXPECT_EQ(Field(first, "imagePath"), "");
  EXPECT_EQ(first.fields.at("videoRotation").As<double>(), 0);
  // This allows equal times, since a note may be created and saved on the same clock reading.
  EXPECT_FALSE(Before(Time(first, "updateDate"), Time(first, "createDate")));

  SubPage_LearningNoteTemplate* again = Open();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetLearningNoteInputField(), "I lit the LED");
  EXPECT_EQ(Model()->StudentSubmission->id, first.id);
  Type("I lit two LEDs");
  DestroyPage();
  notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].id, first.id);
  EXPECT_EQ(Field(notes[0], "text"), "I lit two LEDs");
  EXPECT_EQ(Field(notes[0], "companyId"), "s1");
  // The rewrite moves updateDate strictly forward and carries createDate over from the loaded
  // record.
  EXPECT_TRUE(Before(Time(first, "updateDate"), Time(notes[0], "updateDate")));
  EXPECT_EQ(Time(notes[0], "createDate"), Time(first, "createDate"));

  ASSERT_TRUE(Open());
  DestroyPage();  // unchanged: no write
  // A write would have moved updateDate, as the rewrite above did, so an unchanged time shows that
  // the document was left alone.
  EXPECT_EQ(Time(Notes()[0], "updateDate"), Time(notes[0], "updateDate"));
}

TEST_F(LearningNote, OfTwoMatchingDocumentsTheLaterInIdOrderIsShownAndBothAreLeft) {
  const cloud::ValueMap keys{{"uid", "u1"}, {"curriculumId", "first_steps"}, {"curriculumUnitId", UNIT}};
  cloud::ValueMap earlier = keys, later = keys, otherUnit = keys;
  earlier["id"] = "a1";
  earlier["text"] = "first";
  later["id"] = "b2";
  later["text"] = "second";
  later["legacy"] = "left over";  // the save replaces the document whole
  otherUnit["curriculumUnitId"] = "first_steps_u02";
  otherUnit["text"] = "other unit";
  // The documents are stored out of id order, so showing "second" cannot come from the order in
  // which they were written.
  StoreNote("b2", later);
  StoreNote("a1", earlier);
  // This one is last in id order but belongs to another unit. If the query left out the unit, its
  // text would be the one shown.
  StoreNote("c3", otherUnit);
  SubPage_LearningNoteTemplate* view = Open();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetLearningNoteInputField(), "second");
  Type("second, edited");
  DestroyPage();
  std::vector<cloud::StoredDocument> notes = Notes();
  ASSERT_EQ(notes.size(), 3u);
  // Notes are in id order here: a1, b2, c3. The edit has to reach b2, the document that was shown,
  // and leave its twin a1 as it was.
  EXPECT_EQ(Field(notes[0], "text"), "first");
  EXPECT_EQ(Field(notes[1], "text"), "second, edited");
  EXPECT_EQ(Field(notes[1], "id"), "b2");
  EXPECT_FALSE(notes[1].fields.contains("legacy"));
  EXPECT_EQ(Field(notes[2], "text"), "other unit");
}

TEST_F(LearningNote, AFailedQueryOrNoLearnerShowsTheErrorAtOnceAndNothingIsSaved) {
  for (bool failedQuery : {true, false}) {
    SCOPED_TRACE(failedQuery ? "failed query" : "no learner");
    if (failedQuery) {
      cloud::Cloud::InjectFailure(cloud::CloudOperation::QUERY_GET, "*",
                                  cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "offline"));
    } else {
      // The injected failure is removed so that the second pass can fail for no reason but the
      // missing learner.
      cloud::Cloud::ClearInjections();
      KIVO::UserManager::Instance()->SetCurrentUser({});
    }
    const size_t toastsBefore = Toasts().size();
    ASSERT_TRUE(Open());
    Seconds(0.1);
    ExpectErrorToast(toastsBefore + 1);
    // Without a record the save has nothing to write and the typed text is dropped. A blank record
    // made after a failed query could become a second document beside a note that the query was
    // unable to return.
    EXPECT_FALSE(Model()->StudentSubmission);
    Type("written anyway");
    DestroyPage();
    EXPECT_TRUE(Notes().empty());
  }
}

TEST_F(LearningNote, ACameraPhotoIsStoredUnderTheNotePathAndCompletesTheNoteWithText) {
  SubPage_LearningNoteTemplate* view = Open();
  ASSERT_TRUE(view);
  // The text comes before the photo here, so it is the end of the hand-over that reports
  // completion; the case table further down uses the opposite order.
  Type("I lit the LED");
  EXPECT_TRUE(callbacks.empty()) << "text alone is not handed in";
  EXPECT_FALSE(Controller()->CheckRavurNoteIsCompleted());
  TakePhoto();
  ASSERT_EQ(engine::DeviceCamera::Script().Calls().size(), 1u);
  EXPECT_EQ(engine::DeviceCamera::Script().Calls()[0].maxSize, 512);
  EXPECT_EQ(Model()->StudentSubmission->imagePath, PHOTO_PATH);
  std::shared_ptr<engine::Texture2D> shown = view->GetLearningNoteImage();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width(), 768);
  EXPECT_EQ(shown->height(), 512);
  // 768 / 512 = 1.5, the ratio of the cropped picture and not that of the camera's photo.
  EXPECT_FLOAT_EQ(view->aspectRatioFitter->aspectRatio, 1.5f);
  EXPECT_FALSE(view->button_play->gameObject()->activeSelf());
  EXPECT_FALSE(view->loadingProgress->activeSelf());
  // The leading slash is cut off because the store resolves names relative to its own root.
  std::optional<std::filesystem::path> stored = cloud::MediaStore::Resolve(std::string(PHOTO_PATH).substr(1));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(std::filesystem::is_regular_file(*stored));
  EXPECT_TRUE(Controller()->CheckRavurNoteIsCompleted());
  // Comparing the whole list also catches a second report for the same photo.
  EXPECT_EQ(callbacks, std::vector<bool>{true});
  EXPECT_TRUE(Toasts().empty()) << ::testing::PrintToString(log.Texts());
  DestroyPage();
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Field(Notes()[0], "imagePath"), PHOTO_PATH);

  // A new visit fetches the photo and counts the stored note as handed in at once.
  callbacks.clear();
  view = Open();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->GetLearningNoteImage());
  EXPECT_EQ(view->GetLearningNoteImage()->width(), 768);
  EXPECT_FALSE(Model()->IsMediaLoaded) << "a loaded note's media were not chosen in this visit";
  // The report comes from the loaded record, which has both text and a media path, and not from
  // CheckRavurNoteIsCompleted, which needs media chosen in this visit.
  EXPECT_EQ(callbacks, std::vector<bool>{true});
}

TEST_F(LearningNote, AGalleryVideoKeepsItsExtensionAndItsRotationIsSaved) {
  UseVideoFixture();
  ASSERT_TRUE(Open());
  PickFromGallery("clip.mp4");
  ASSERT_EQ(engine::Gallery::Script().Calls().size(), 1u);
  EXPECT_EQ(engine::Gallery::Script().Calls()[0].title, "Select an image or video");
  // A video keeps "mp4" from the chosen file, where a photo would be stored under "jpg".
  EXPECT_EQ(Model()->StudentSubmission->imagePath, "/learningNote/first_steps/first_steps_u01/u1.mp4");
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(std::filesystem::is_regular_file(*cloud::MediaStore::Resolve("learningNote/first_steps/first_steps_u01/u1.mp4")));
  DestroyPage();
  // No text was typed, so chosen media alone are enough for a save, although such a note does not
  // count as handed in.
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Field(Notes()[0], "imagePath"), "/learningNote/first_steps/first_steps_u01/u1.mp4");
  EXPECT_EQ(Notes()[0].fields.at("videoRotation").As<double>(), 90);
}

TEST_F(LearningNote, AFailedUploadGivesBackThePreviousMediaAndIsNeverHandedIn) {
  // The stored picture is put straight into the store's folder as a png, so that the page has
  // earlier media to fetch and the failed photo's "jpg" path can be told from the one given back.
  std::optional<std::filesystem::path> earlier = cloud::MediaStore::Resolve("learningNote/first_steps/first_steps_u01/u1.png");
  std::filesystem::create_directories(earlier->parent_path());
  std::filesystem::copy_file(Fixture("picture.png"), *earlier);
  StoreNote("n1", {{"id", "n1"}, {"uid", "u1"}, {"curriculumId", "first_steps"}, {"curriculumUnitId", UNIT},
                   {"text", ""}, {"imagePath", "/learningNote/first_steps/first_steps_u01/u1.png"}});
  SubPage_LearningNoteTemplate* view = Open();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->GetLearningNoteImage());
  // A fetched picture is shown at its own size; the crop to 768 pixels belongs to newly chosen
  // photos.
  EXPECT_EQ(view->GetLearningNoteImage()->width(), 900) << "the stored picture is fetched";
  Type("I lit the LED");
  // The failure is set up after the note has loaded and before the photo is taken, so it strikes
  // the hand-over.
  cloud::Cloud::InjectFailure(cloud::CloudOperation::MEDIA_UPLOAD, "*",
                              cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "store down"));
  TakePhoto();
  ExpectErrorToast();
  // HandOver replaces the path before the upload, so the earlier path has to be put back.
  // Otherwise the save would point the note at a photo that was not stored.
  EXPECT_EQ(Model()->StudentSubmission->imagePath, "/learningNote/first_steps/first_steps_u01/u1.png");
  EXPECT_FALSE(Model()->IsMediaLoaded);
  EXPECT_FALSE(Controller()->isLearningNoteImageModified);
  // The note now has text and its old picture, yet it stays incomplete: the picture was not chosen
  // in this visit, and the loaded note had an empty text, so it did not count as handed in either.
  EXPECT_FALSE(Controller()->CheckRavurNoteIsCompleted());
  EXPECT_TRUE(callbacks.empty());
  EXPECT_FALSE(view->loadingProgress->activeSelf());
  DestroyPage();
  // The failed photo does not hold back the text, which is saved into the same document with the
  // old path.
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Field(Notes()[0], "imagePath"), "/learningNote/first_steps/first_steps_u01/u1.png");
  EXPECT_EQ(Field(Notes()[0], "text"), "I lit the LED");
}

TEST_F(LearningNote, AKeyThatCannotFormAMediaPathFailsTheHandOverBeforeAnyFile) {
  // The keys cover a climb out of the folder, an extra path level, the two dot names and the
  // backslash. The unit becomes a folder name in the media path, so each of them would change
  // where the file ends up.
  for (const char* unit : {"../x", "a/b", "..", ".", "a\\b"}) {
    SCOPED_TRACE(unit);
    const size_t toastsBefore = Toasts().size();
    ASSERT_TRUE(Open(unit));
    TakePhoto();
    ExpectErrorToast(toastsBefore + 1);
    // The path stays empty because GetMediaPath leaves it alone when it returns false.
    EXPECT_EQ(Model()->StudentSubmission->imagePath, "");
    EXPECT_FALSE(Model()->IsMediaLoaded);
    DestroyPage();
  }
  EXPECT_TRUE(FilesBelow(dir / "data").empty()) << ::testing::PrintToString(FilesBelow(dir / "data"));
  // No text was typed and the photo was refused, so the visits left nothing to save.
  EXPECT_TRUE(Notes().empty());
  // The explicit length keeps the NUL in the string. Without it the constructor would stop at "a",
  // which is a plain name.
  EXPECT_EQ(Model_LearningNoteTemplate::IsPlainName(std::string("a\0b", 3)), false);
  EXPECT_EQ(Model_LearningNoteTemplate::IsPlainName(""), false);
  EXPECT_EQ(Model_LearningNoteTemplate::IsPlainName("first_steps_u01"), true);
}

TEST_F(LearningNote, TheNoteIsCompleteOnlyWithTextAndMediaChosenInThisVisit) {
  struct Case {
    const char* text;
    bool media;
  };
  int unit = 0;
  // The four cases are the full table of text and media, and only the last one is complete.
  for (Case c : {Case{"", false}, Case{"", true}, Case{"I lit the LED", false}, Case{"I lit the LED", true}}) {
    SCOPED_TRACE(std::string(c.text) + (c.media ? " with media" : " without media"));
    callbacks.clear();
    ASSERT_TRUE(Open("first_steps_u0" + std::to_string(++unit)));  // a unit of its own: no stored note
    // The photo is taken before the text, so when its hand-over ends the text is still empty and
    // no report is due. The one expected report comes from the end of editing.
    if (c.media) TakePhoto();
    Type(c.text);
    const bool complete = c.media && *c.text;
    EXPECT_EQ(Controller()->CheckRavurNoteIsCompleted(), complete);
    EXPECT_EQ(callbacks, complete ? std::vector<bool>{true} : std::vector<bool>{}) << "at the end of editing";
    DestroyPage();
  }
}

TEST_F(LearningNote, NoCallbackWhileThePageIsNotCurrent) {
  StoreNote("n1", {{"uid", "u1"}, {"curriculumId", "first_steps"}, {"curriculumUnitId", UNIT}, {"text", "stored"},
                   {"imagePath", "/learningNote/first_steps/first_steps_u01/u1.png"}});
  // The page is opened without being shown, so the load begins with Show, and Leave follows at
  // once while it is still running.
  ASSERT_TRUE(Open("first_steps_u01", false));
  Show();
  Leave();  // the fetch (of a missing file) ends while another page is current
  Seconds(0.3);
  // The stored note has text and a path, so it would have been reported had the page been current.
  // The report is held back, yet the loading state still has to end or the page would look busy on
  // return.
  EXPECT_TRUE(callbacks.empty());
  EXPECT_TRUE(Loaded()) << "a failed fetch ends the loading state";

  Show();
  Type("stored, edited");
  // Back on the current page, the end of editing makes up for the report that was held back,
  // although no media were chosen in this visit.
  EXPECT_EQ(callbacks, std::vector<bool>{true}) << "the stored note has text and a path";
  callbacks.clear();
  engine::DeviceCamera::Script().Queue(MediaReply::Path(Fixture("photo.jpg")));
  Controller()->TakePicture(512);
  // This time the learner leaves during a hand-over. The new path is kept, and just the report is
  // left out.
  Leave();
  Seconds(0.3);
  EXPECT_EQ(Model()->StudentSubmission->imagePath, PHOTO_PATH);
  EXPECT_TRUE(callbacks.empty());
}

TEST_F(LearningNote, SetProgressShowsTheRoundedPercentBesideTheMessage) {
  SubPage_LearningNoteTemplate* view = Open();
  ASSERT_TRUE(view);
  struct Case {
    float fraction;
    const char* text;
  };
  // The percentages 12.5, 37.5 and 62.5 become 12, 38 and 62, because halves go to the even
  // number. The fractions are sums of powers of two, so the halves are exact in a float. The
  // slider keeps the unrounded value.
  for (Case c : {Case{0.125f, "m 12%"}, Case{0.375f, "m 38%"}, Case{0.625f, "m 62%"}, Case{1.0f, "m 100%"}}) {
    Controller()->SetProgress("m", c.fraction);
    EXPECT_EQ(view->text_progress->text, c.text);
    EXPECT_FLOAT_EQ(view->slider_progress->value(), c.fraction * 100);
  }
  EXPECT_EQ(Model()->downloadingMessage, "Downloading media");
  EXPECT_EQ(Model()->uploadingMessage, "Uploading media");
}

// ---- capture ----

TEST_F(LearningNote, TheMediaPopupGetsTheCanvasOfTheNotesGrandparentAndItsThreeChoices) {
  SubPage_LearningNoteTemplate* view = Open();
  ASSERT_TRUE(view);
  // The view is hung two levels below the canvas, unit page over page area over note, because the
  // popup is given the canvas found on the view's grandparent. Another layer in between would
  // change what that lookup finds.
  engine::GameObject* unitPage = engine::GameObject::Create("UnitPage");
  auto* canvas = unitPage->AddComponent<engine::Canvas>();
  engine::GameObject* area = engine::GameObject::Create("PageArea");
  area->transform()->SetParent(unitPage->transform(), false);
  view->transform()->SetParent(area->transform(), false);
  view->button_setMedia->onClick.Invoke();
  Seconds(0.1);
  const engine::Args* args = KIVO::testing::ProbeArgs(KIVO::FRAME_KEY::POPUP_MEDIA_SELECT);
  ASSERT_TRUE(args) << TopPopupKey() << ::testing::PrintToString(log.Texts());
  ASSERT_TRUE(args->Get<engine::Ref<engine::Canvas>>(0));
  EXPECT_EQ(args->Get<engine::Ref<engine::Canvas>>(0)->Get(), canvas);
  const char* operations[] = {"TakePicture", "RecordVideo", "GetMixedMedia"};
  // Argument 0 is the canvas, so the three choices sit at 1 to 3.
  for (int i = 0; i < 3; ++i) {
    const engine::Box::Action* action = args->Find<engine::Box::Action>(i + 1);
    ASSERT_TRUE(action && *action);
    (*action)();
  }
  std::vector<std::string> asked;
  // Camera calls are gathered before gallery calls, which matches the order of the choices: photo,
  // video, gallery. Neither script knows about the other, so this checks what was asked and not
  // the order between the two devices.
  for (const auto& call : engine::DeviceCamera::Script().Calls()) asked.push_back(call.operation);
  for (const auto& call : engine::Gallery::Script().Calls()) asked.push_back(call.operation);
  EXPECT_EQ(asked, std::vector<std::string>(std::begin(operations), std::end(operations)));
  EXPECT_EQ(engine::DeviceCamera::Script().Calls()[0].maxSize, 512);
}

TEST_F(LearningNote, ADeniedCameraOrGalleryOpensTheAlertWhoseConfirmOpensTheSettings) {
  ASSERT_TRUE(Open());
  for (bool camera : {true, false}) {
    SCOPED_TRACE(camera ? "camera" : "gallery");
    (camera ? engine::DeviceCamera::Script() : engine::Gallery::Script()).Queue(MediaReply::Denied());
    if (camera) {
      Controller()->TakePicture(512);
    } else {
      Controller()->PicFromGallery();
    }
    Seconds(0.1);
    ASSERT_EQ(TopPopupKey(), "POPUP_ALERT_TWO_BUTTON");
    const engine::Args* args = KIVO::testing::ProbeArgs(KIVO::FRAME_KEY::POPUP_ALERT_TWO_BUTTON);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->Get<std::string>(0), "Access denied");
    EXPECT_EQ(args->Get<std::string>(1), Text("message_storage_permission_denied"));
    // Argument 3 is the place of the cancel action, and argument 4 the text of the confirm button.
    EXPECT_TRUE(args->IsNull(3)) << "no cancel action";
    EXPECT_EQ(args->Get<std::string>(4), Text("button_ok"));
    const engine::Box::Action* confirm = args->Find<engine::Box::Action>(2);
    ASSERT_TRUE(confirm && *confirm);
    // The count runs on through both passes, so the difference is what shows a single opening.
    const int before = engine::Application::appSettingsOpenCount();
    (*confirm)();
    EXPECT_EQ(engine::Application::appSettingsOpenCount(), before + 1);
    // Confirming also closes the alert, which leaves the next pass to start without a popup.
    EXPECT_TRUE(PopupKeys().empty());
  }
  EXPECT_FALSE(Model()->IsMediaLoaded);
}

TEST_F(LearningNote, ACancelAnAudioFileAnUnloadableImageOrNoMixedPickerChangeNothing) {
  SubPage_LearningNoteTemplate* view = Open();
  ASSERT_TRUE(view);
  // The texture is kept to compare by identity, so even an equal picture loaded in its place would
  // be noticed.
  std::shared_ptr<engine::Texture2D> shown = view->GetLearningNoteImage();
  engine::DeviceCamera::Script().Queue(MediaReply::Cancel());
  Controller()->TakePicture(512);
  engine::Gallery::Script().Queue(MediaReply::Cancel());
  Controller()->PicFromGallery();
  engine::DeviceCamera::Script().Queue(MediaReply::Cancel());
  Controller()->RecordVideo();
  Seconds(0.2);
  PickFromGallery("sound.mp3");
  // The name ends in jpg but the content is no image, so the file passes as a photo by its name
  // and fails when it is loaded.
  std::filesystem::path broken = dir / "broken.jpg";
  std::ofstream(broken) << "not a picture";
  engine::Gallery::Script().Queue(MediaReply::Path(broken.string()));
  Controller()->PicFromGallery();
  Seconds(0.2);
  engine::Gallery::SetCanSelectMultipleMediaTypes(false);
  // A good picture is queued, so if the picker were opened after all, the note's image and path
  // would change and the checks below would fail.
  engine::Gallery::Script().Queue(MediaReply::Path(Fixture("picture.png")));
  const size_t asked = engine::Gallery::Script().Calls().size();
  Controller()->PicFromGallery();
  Seconds(0.2);
  EXPECT_EQ(engine::Gallery::Script().Calls().size(), asked) << "no picker without mixed media";
  EXPECT_EQ(view->GetLearningNoteImage(), shown);
  EXPECT_FALSE(Model()->IsMediaLoaded);
  EXPECT_FALSE(Controller()->isLearningNoteImageModified);
  EXPECT_EQ(Model()->StudentSubmission->imagePath, "");
  EXPECT_TRUE(PopupKeys().empty());
  // These outcomes stay silent: they differ from a failed hand-over, which shows the error toast.
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(LearningNote, AVideoPreviewIsTurnedShowsItsFirstFramePlaysAndReturnsAtItsEnd) {
  UseVideoFixture();
  // Both sources have to end in the same preview. The second pass also starts from a stored note,
  // since the first one saves its photo when the page is destroyed.
  for (bool fromGallery : {false, true}) {
    SCOPED_TRACE(fromGallery ? "from the gallery" : "from the camera");
    SubPage_LearningNoteTemplate* view = Open();
    ASSERT_TRUE(view);
    if (fromGallery) {
      PickFromGallery("clip.mp4");
    } else {
      engine::DeviceCamera::Script().Queue(MediaReply::Path(Fixture("clip.mp4")));
      Controller()->RecordVideo();
      Seconds(0.3);
    }
    // The preview turns the image by minus the clip's rotation, and −90 degrees reads back as 270.
    EXPECT_NEAR(view->rawImage_learningNote->transform()->localEulerAngles().z, 270, 1e-3);
    EXPECT_TRUE(view->button_play->gameObject()->activeSelf());
    EXPECT_TRUE(view->videoPlayer->isPaused());
    EXPECT_FALSE(view->videoPlayer->isPlaying());
    EXPECT_EQ(view->videoPlayer->time(), 0);
    // The image shows the player's own texture and not a copy, so later frames appear without
    // setting it again.
    EXPECT_EQ(view->GetLearningNoteImage(), view->videoPlayer->texture());
    EXPECT_TRUE(view->GetLearningNoteImage());
    EXPECT_TRUE(Loaded());

    view->button_play->onClick.Invoke();
    EXPECT_TRUE(view->videoPlayer->isPlaying());
    EXPECT_FALSE(view->button_play->gameObject()->activeSelf());
    // Half a second more than the clip's length, so that its end is reached.
    Seconds(2.5);
    EXPECT_TRUE(view->button_play->gameObject()->activeSelf()) << "the end of the clip";
    EXPECT_EQ(view->videoPlayer->time(), 0);
    EXPECT_FALSE(view->videoPlayer->isPlaying());

    // A photo after a video has to undo what the video left: the turn, the play button and the
    // "mp4" path. The chosen file is a png, yet it is stored under the "jpg" path.
    PickFromGallery("picture.png");
    EXPECT_NEAR(view->rawImage_learningNote->transform()->localEulerAngles().z, 0, 1e-3);
    EXPECT_EQ(view->GetLearningNoteImage()->width(), 768);
    EXPECT_FALSE(view->button_play->gameObject()->activeSelf());
    EXPECT_EQ(Model()->StudentSubmission->imagePath, PHOTO_PATH);
    DestroyPage();
  }
}

// ---- the page going away ----

TEST_F(LearningNote, LateCapturesPreviewsAndFetchesTouchNothingAfterThePageIsGone) {
  UseVideoFixture();
  ASSERT_TRUE(Open());
  Type("I lit the LED");
  // The camera's reply and the preview are both still pending when the page is destroyed, so each
  // of them resumes with no page to write to.
  engine::DeviceCamera::Script().Queue(MediaReply::Path(Fixture("photo.jpg"), 5));
  Controller()->TakePicture(512);
  Controller()->PrepareVideo(Fixture("clip.mp4"));
  DestroyPage();
  Seconds(0.3);
  ASSERT_EQ(Notes().size(), 1u);
  // The text was saved at the destruction, and the late photo neither adds a path to the note nor
  // puts a file into the store.
  EXPECT_EQ(Field(Notes()[0], "imagePath"), "");
  EXPECT_TRUE(FilesBelow(dir / "data").empty());
}

TEST_F(LearningNote, ASaveThatOutlivesThePageStillShowsItsFailure) {
  ASSERT_TRUE(Open());
  Type("I lit the LED");
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_SET, "*",
                              cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "offline"));
  // The save starts here and fails after its page has gone. The toast still appears because the
  // write works on its own copy of the note and needs neither view nor model.
  DestroyPage();
  ExpectErrorToast();
  EXPECT_TRUE(Notes().empty());
}

TEST_F(LearningNote, AHandOverStillRunningAtTheSaveDecidesThePathAndRotationStored) {
  UseVideoFixture();
  struct Case {
    const char* unit;
    bool video, fails;
    const char* path;
    double rotation;
  };
  // Each case has its own unit, so no pass finds a note saved by an earlier one. The save waits
  // for the running hand-over: success stores the new path and rotation, failure the values from
  // before the choice, which here are "" and 0.
  for (Case c : {Case{"first_steps_u01", false, false, PHOTO_PATH, 0},
                 Case{"first_steps_u02", false, true, "", 0},
                 Case{"first_steps_u03", true, false, "/learningNote/first_steps/first_steps_u03/u1.mp4", 90},
                 Case{"first_steps_u04", true, true, "", 0}}) {
    SCOPED_TRACE(std::string(c.video ? "a video" : "a photo") + (c.fails ? " that fails" : " that is stored"));
    // Cleared first, so that a failure set up for one case does not reach the next.
    cloud::Cloud::ClearInjections();
    cloud::Cloud::InjectDelayFrames(cloud::CloudOperation::MEDIA_UPLOAD, 10);
    if (c.fails)
      cloud::Cloud::InjectFailure(cloud::CloudOperation::MEDIA_UPLOAD, "*",
                                  cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "store down"));
    ASSERT_TRUE(Open(c.unit));
    Type("I lit the LED");
    engine::DeviceCamera::Script().Queue(MediaReply::Path(Fixture(c.video ? "clip.mp4" : "photo.jpg")));
    if (c.video) {
      Controller()->RecordVideo();
    } else {
      Controller()->TakePicture(512);
    }
    // Long enough for the hand-over to begin, but shorter than the delay of 10 frames, so the page
    // is destroyed while the upload is running. The longer wait afterwards lets the upload and
    // then the save finish.
    Seconds(0.05);
    DestroyPage();
    Seconds(0.5);
    std::vector<cloud::StoredDocument> notes = Notes();
    // The notes of earlier passes are still in the collection, so this case's note is found by its
    // unit.
    auto note = std::find_if(notes.begin(), notes.end(),
                             [&](const cloud::StoredDocument& d) { return Field(d, "curriculumUnitId") == c.unit; });
    ASSERT_NE(note, notes.end());
    EXPECT_EQ(Field(*note, "text"), "I lit the LED");
    EXPECT_EQ(Field(*note, "imagePath"), c.path);
    // For the failed video this is 0 and not 90: the rotation goes back together with the path, or
    // the note would keep the turn of a clip that was not stored.
    EXPECT_EQ(note->fields.at("videoRotation").As<double>(), c.rotation);
  }
  // One note per unit, including the two whose media failed, since their text was saved all the
  // same.
  EXPECT_EQ(Notes().size(), 4u);
}

}  // namespace
}  // namespace Curriculum::testing
