// The C lesson page PAGE_CODING_LESSON_PT: a lesson of a C chapter in the web C editor, the shared web
// view over the page's webViewContainer, in portrait on phones and in landscape on tablets. Opened by
// a lesson card behind the loading overlay with [lesson id, lesson title, chapter id, lesson index]:
// it reads the chapter's lessons and opens the one at the index with its completion flag, under the
// sign-in cookie. The editor's "ceditor" messages close the lesson or open the C lesson done page;
// uploads, "serial", "go" and "signin" are the editor pages' common rows, and one "serial" at a time
// goes through until OnClose or a failed serial-monitor load. OnClose (also when the serial monitor,
// the title page or the done page opens over it) destroys the web view; the page carries the refresh
// flag, and its refresh, once the screens above it are gone, turns the screen again and reopens the
// lesson.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ads/AdMob.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/layout/SafeArea.h"
#include "course/data/LearningCourseRecords.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/web/WebView.h"

namespace LearningCourse {

class Page_CodingLessonPt : public KIVO::Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back;    // "SafeArea/btn_back"
  engine::Ref<engine::RectTransform> webViewContainer;  // "SafeArea/WebView"
  std::function<void()> OnClickBack;

  void Initialize() override;
  engine::RectTransform* GetWebViewRect() const { return webViewContainer.Get(); }
};

class Model_CodingLessonPt : public KIVO::Model {
 public:
  // The C course on the server.
  static constexpr int COURSE_ID = 3;

  void Initialize() override {}
  // "{ceditorUrl}/lessons/{id}?lang={code}&completed={true|false}", the base joined with one "/" and
  // the language code percent-encoded.
  std::string GetRemoteURL(int lessonId, bool isCompleted) const;
  // The chapter's lessons in server order; a failed request or a reply without the list throws.
  engine::Task<std::vector<Common::LessonDTO>> LoadLessonsData(int chapterId) const;
};

class Controller_CodingLessonPt : public KIVO::Controller, public engine::Serializable {
 public:
  static constexpr float TABLET_INCH = 7.5f;
  static constexpr const char* LESSON_EVENT = "clicked_learningLesson";

  engine::Ref<KIVO::CodeUploader> codeUploader;  // on the page's root
  engine::Ref<KIVO::SafeArea> safeArea;          // template field "safeArea"
  int lessonId = 0;
  int chapterId = 0;
  int lessonIndex = 0;
  std::string lessonTitle;
  // The "serial" messages handled since OnClose last ran (or the last failed serial-monitor load).
  int callCount = 0;
  bool isTablet = false;
  std::unique_ptr<KIVO::AdMobInterstitial> interstitialAd;

  Page_CodingLessonPt* page_CodingLessonPt() const { return page_.Get(); }
  Model_CodingLessonPt* model_codingLessonPt() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  // [lesson id, lesson title, chapter id, lesson index]; an absent number reads 0.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  // Once no popup is left over the page and it is still the current page: the orientation again,
  // then the lesson reopened with its last completion flag (nothing before a lesson has loaded).
  void OnRefresh() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("safeArea", safeArea); }

  // The orientation, the lessons, a phone's safe area, then the lesson at lessonIndex; an index
  // outside the list fails.
  engine::Task<> LoadLessonData();
  void OpenWebView(bool isCompleted);
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);
  bool OnShouldClose(engine::web::WebView* view);
  void OnClickBack();
  // The completion flag of the lesson last opened, none before the load has found it.
  std::optional<bool> lessonCompleted() const { return lessonCompleted_; }

 private:
  void TurnScreen() const;
  void OnCeditor(const std::string& action, const std::string& target);
  void OpenSerialMonitor();
  engine::Task<> ReopenWhenSettled(int generation);

  engine::Ref<Page_CodingLessonPt> page_;
  engine::Ref<Model_CodingLessonPt> model_;
  KIVO::EditorPageMessages messages_;
  std::optional<bool> lessonCompleted_;
  int reopenGeneration_ = 0;
};

}  // namespace LearningCourse
