// The theory video controller: opened with [video (TheoryVideo), chapter id (int, analytics only)],
// it plays the video's URL (its "/ko/" parts turned into "/en/" unless the language is Korean),
// shows the first frame, pauses the music while open, shows and fades the controls, asks before
// leaving and offers a replay at the end. Leaving refreshes the step contents beneath.
#pragma once

#include <memory>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Model.h"
#include "course/data/LearningCourseAssets.h"
#include "course/steps/theory/Page_Theory.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace LearningCourse {

class Model_Theory : public KIVO::Model {
 public:
  void Initialize() override {}
};

class Controller_Theory : public KIVO::Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_learningVideo";

  std::shared_ptr<Common::TheoryVideo> theoryVideo;
  bool isButtonOn = false;

  Page_Theory* page_Theory() const { return page_.Get(); }
  Model_Theory* model_Theory() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& args) override;
  void OnClose() override;
  void OnDestroy() override;

  void OnClickBack();
  void OnClickPlay(bool isPlay);
  void OnClickBackground();
  void PlayVideo();
  void PauseVideo();
  void ShowThumbnail();
  void ShowBackgroundBtn(bool shouldShowBtn);
  void EndReached();

  // The URL played for a video URL in a language.
  static std::string LocalizedVideoUrl(const std::string& videoUrl, const std::string& language);

 private:
  void Exit();
  engine::Ref<Page_Theory> page_;
  engine::Ref<Model_Theory> model_;
  engine::Ref<engine::VideoPlayer> subscribed_;
  engine::ListenerId endListener_ = 0;
};

}  // namespace LearningCourse
