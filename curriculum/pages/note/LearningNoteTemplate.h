// The learning note ("learning_note"): the unit page on which the learner writes a short note and
// hands in one photo or video. The note is loaded at the first display, the media go to the media
// store as soon as they are chosen, and the note is saved to "learningNote" when the page is destroyed.
// Capture (camera, gallery), the crop of photos to 768 × 512 and the video preview live here too.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/pages/note/StudentSubmission.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/values/Box.h"
#include "platform/device/image/Texture2D.h"
#include "platform/device/video/VideoPlayer.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"

namespace Curriculum {

class SubPage_LearningNoteTemplate : public KIVO::Frame {
 public:
  std::function<void()> OnClickSetMedia, OnClickPlay, OnVideoPlayDone;
  // Editing of the note's text ended.
  std::function<void()> OnEndEditNote;

  engine::Ref<DesignSystem::CustomButton> button_play;       // "LearningNoteImage/Button_Play"
  engine::Ref<DesignSystem::CustomButton> button_setMedia;   // "LearningNoteImage/Button_SetMedia"
  engine::Ref<engine::VideoPlayer> videoPlayer;              // "VideoPlayer"
  engine::Ref<engine::RawImage> rawImage_learningNote;       // "LearningNoteImage/RawImage_LearningNote"
  engine::Ref<engine::AspectRatioFitter> aspectRatioFitter;  // on the raw image
  engine::Ref<engine::InputField> inputField_learningNote;   // "WritingPanel/InputField_LearningNote"
  engine::Ref<engine::GameObject> loadingProgress;           // "LearningNoteImage/LoadingProgress"
  engine::Ref<engine::Slider> slider_progress;               // ".../LoadingProgress/Slider_Progress"
  engine::Ref<KIVO::Typography> text_progress;               // ".../LoadingProgress/Typography"

  void Initialize() override;

  void SetProgressText(const std::string& text);
  void SetProgressPercent(float fraction);  // the slider at fraction × 100
  void SetLearningNoteImage(std::shared_ptr<engine::Texture2D> texture);
  void SetImageAspectRatio();
  void SetLearningNoteInputField(const std::string& text);
  std::string GetLearningNoteInputField() const;
  std::shared_ptr<engine::Texture2D> GetLearningNoteImage() const;
  void SetActiveLoadingCircle(bool shown);
  void SetPlayButtonActive(bool shown);
  void SetSetMideaButtonActive(bool shown);

  void SetVideoPlayerUrl(std::string url);
  void PrePareVideoPlayer();
  void PlayVideoPlayer();
  bool IsVideoPlayerPrepared() const;
  std::shared_ptr<engine::Texture2D> GetVideoPlayerTexture() const;
  void SetRawImageTexture(std::shared_ptr<engine::Texture2D> texture);
  // The first frame: time 0, play, its picture in the raw image, pause.
  void SetThumbnail();
  // The raw image's absolute rotation in the screen plane: (0, 0, −degrees).
  void RotateVideo(float degrees);
  void EndReached(engine::VideoPlayer* player);
};

class Model_LearningNoteTemplate : public KIVO::Model {
 public:
  static constexpr const char* COLLECTION = "learningNote";

  std::shared_ptr<const LearningNoteTemplateData> TemplateData;
  std::optional<Curriculum::StudentSubmission> StudentSubmission;
  bool IsMediaLoaded = false;
  std::function<void(const std::string&, float)> SetProgress;
  std::optional<std::string> videoUrl;
  std::string videoExtention;
  std::string downloadingMessage;
  std::string uploadingMessage;

  void Initialize() override;

  // The query on the learner, curriculum and unit; none without a signed-in learner, a page record
  // or the database.
  std::optional<engine::cloud::Query> GetQueryForUserSubmission() const;
  void CreateStudentSubmission();
  // Sets imagePath for a photo ("jpg") or the chosen video's extension; false, leaving it, when a
  // key cannot be a plain name of a storage path.
  bool GetMediaPath(bool isVideo);
  void SetVideoInfo(const std::string& path);
  float GetVideoRotation() const;

  // Hand the media to the store under imagePath; they end with the on-end action, then fail or not.
  engine::Task<> UploadPhotoToServer(std::vector<uint8_t> jpegBytes, std::function<void()> onEnd);
  engine::Task<> UploadVideo(std::function<void()> onEnd);
  // Writes the whole record under its id, or under a generated id that it then carries; a failure
  // shows the error toast. Touches no page, so it outlives the page.
  static engine::Task<> UploadStudentSubmissionDataToFirestore(Curriculum::StudentSubmission note);

  // Whether a storage path segment can be made of the key: not empty, ".", "..", and no "/", "\" or NUL.
  static bool IsPlainName(const std::string& key);

 private:
  std::function<void(float)> UploadProgress() const;
};

class Controller_LearningNoteTemplate : public KIVO::Controller {
 public:
  static constexpr int PHOTO_MAX_SIZE = 512;
  static constexpr int NOTE_WIDTH = 768, NOTE_HEIGHT = 512;
  static constexpr const char* ERROR_KEY = "message_popup_submit_learningNote_error";

  bool isLearningNoteImageModified = false;
  bool isUploadingVideo = false;
  std::shared_ptr<engine::Texture2D> defaultTexture;
  bool isLoaded = false;
  engine::Box::BoolAction OnCompleted;

  KIVO::Frame* GetFrame() const override { return view_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;
  void OnDestroy() override;

  void SetProgress(const std::string& text, float fraction);
  void SetLoadingDone(bool done);
  void SetImage(std::shared_ptr<engine::Texture2D> texture);
  bool CheckRavurNoteIsCompleted() const;
  static void ShowErrorToast();

  // Capture.
  void OnClickSetVideo();
  void TakePicture(int maxSize);
  void RecordVideo();
  void PicFromGallery();
  void PrepareVideo(std::string path);
  void OnClickPlay();
  void OnVideoPlayDone();
  void OpenAccessDeniedAlert();
  static void RedirectToSettings();

  // A new targetWidth × targetHeight texture of the source's centre, scaled bilinearly; none for a
  // source without pixels.
  static std::shared_ptr<engine::Texture2D> CropTexture(const engine::Texture2D& source, int targetWidth,
                                                        int targetHeight);

 private:
  // The media fields a failed hand-over gives back.
  struct MediaChoice {
    std::string imagePath;
    bool isMediaLoaded = false, isModified = false, isVideo = false;
    std::optional<std::string> videoUrl;
    std::string videoExtention;
    float videoRotation = 0;  // what a save stores when the hand-over fails
  };
  MediaChoice CurrentChoice() const;
  void Restore(const MediaChoice& choice);

  engine::Task<> LoadSubmission();
  engine::Task<> FetchMedia(std::string imagePath);
  void OnPhotoPicked(std::optional<std::string> path, int maxSize);
  void OnGalleryPicked(std::optional<std::string> path);
  void OnVideoRecorded(std::optional<std::string> path);
  // Shows and hands over a picture that loaded (a camera photo or a gallery image).
  void ChoosePhoto(std::shared_ptr<engine::Texture2D> loaded);
  void ChooseVideo(const std::string& path);
  // Records the choice, sets the path and hands the media over; a failure gives the fields back.
  engine::Task<> HandOver(bool isVideo, MediaChoice before);
  engine::Task<> Preview(std::string path);
  static engine::Task<> UploadStudentSubmission(Curriculum::StudentSubmission note, bool textChanged,
                                                std::optional<engine::Task<bool>> pending, MediaChoice before);
  // Calls back true while the page is current and the note counts as handed in.
  void ReportIfHandedIn();

  engine::Ref<SubPage_LearningNoteTemplate> view_;
  engine::Ref<Model_LearningNoteTemplate> model_;
  bool storedNoteHandedIn = false;  // the loaded note had text and a media path
  int choiceCount = 0;              // the last choice is the one a hand-over's end speaks for
  int previewCount = 0;             // the last preview or photo is the one shown
  std::optional<engine::Task<bool>> pendingHandOver;
  MediaChoice beforePendingHandOver;
};

}  // namespace Curriculum
