// The block-coding page of a unit ("block_coding"): the learner's program for the page lives in one
// "curriculumProjects" document, found (or created) at each refresh and then opened in the shared web
// view's block editor. The first refresh on a device shows the page's tutorial instead. Leaving asks the
// editor to save ("save-only") and hides the view, so that coming back to the same page only shows it.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/Value.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/values/Box.h"
#include "platform/web/WebView.h"

namespace Curriculum {

// A learner's block program for one unit page, one document each; its field `id` is the document id.
struct CurriculumUnitProject {
  std::string id, uid, userName, code, xml;
  engine::cloud::Timestamp updateDate = engine::cloud::Timestamp::Now();
  engine::cloud::Timestamp createDate = updateDate;
  bool isShared = false;
  std::string curriculumUnitId;
  std::string projectKey;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CurriculumUnitProject, id, uid, userName, code, xml, updateDate,
                                                createDate, isShared, curriculumUnitId, projectKey)

class SubPage_BlockCodingTemplate : public KIVO::Frame {
 public:
  engine::Ref<engine::RectTransform> webViewContainer;  // "WebView": the area the view fills
  engine::Ref<engine::GameObject> loader;               // "Background_Overlay"
  void Initialize() override;
};

class Model_BlockCodingTemplate : public KIVO::Model {
 public:
  static constexpr const char* TUTORIAL_KEY = "complete_block_coding_tutorial";
  static constexpr const char* COLLECTION = "curriculumProjects";

  std::shared_ptr<const BlockCodingTemplateData> TemplateData;
  std::optional<CurriculumUnitProject> UnitProject;
  bool ShouldShowTutorial = false;
  std::string userID;
  std::optional<engine::cloud::CollectionReference> collection;

  void Initialize() override;
  void LoadCompleteTutorialData();
  void SaveTutorialCompleteData();
  // A new record for the page's unit and project key, owned by the current user.
  CurriculumUnitProject CreateUnitProject() const;
};

class Controller_BlockCodingTemplate : public KIVO::Controller {
 public:
  engine::Ref<KIVO::CodeUploader> codeUploader;  // on the template's root
  engine::Ref<SubPage_BlockCodingTemplate> subPage;
  engine::Ref<Model_BlockCodingTemplate> model;
  engine::Box::BoolAction OnCompleted;

  static constexpr const char* SAVE_SCRIPT = "document.getElementById('save-only').click()";

  KIVO::Frame* GetFrame() const override { return subPage.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;

  // Finds the learner's document for the page (or creates it), then opens the editor on it.
  engine::Task<> CheckProjectAtServer();
  // The editor URL of the current project on the configured base.
  std::string EditorUrl() const;
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);

 private:
  engine::Task<bool> CreateUnitProjectAtServer();
  void OpenEditor();
  bool IsActive() const;
  KIVO::EditorPageMessages messages_;
};

}  // namespace Curriculum
