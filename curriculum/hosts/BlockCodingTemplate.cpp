/*
 * Finds or creates the learner's document for a unit page and opens the block editor on it. OnOpen
 * only stores the page data and the completion callback; the work starts in OnRefresh, which
 * either shows the tutorial or runs CheckProjectAtServer, and that ends in OpenEditor once
 * UnitProject is known. The cloud calls are awaited, so the page may be hidden or destroyed
 * meanwhile, and the code checks for both before it touches the view. The loader goes on when a
 * new URL is opened and off at the editor's load message.
 */
#include "curriculum/hosts/BlockCodingTemplate.h"

#include "app/common/Constants.h"
#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "curriculum/hosts/EditorUrls.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"

namespace Curriculum {

using KIVO::GameObjectExtension;
using KIVO::WebViewManager;

namespace {

void ShowErrorToast(const char* key) {
  KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText(key), KIVO::TOAST_CODE::ERROR);
}

}  // namespace

void SubPage_BlockCodingTemplate::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "WebView", webViewContainer);
  GameObjectExtension::LinkGameObject(transform(), "Background_Overlay", loader);
}

void Model_BlockCodingTemplate::Initialize() {
  LoadCompleteTutorialData();
  // Without a database the collection stays empty, and CheckProjectAtServer logs that and stops.
  if (engine::cloud::DocumentDatabase* database = engine::cloud::DocumentDatabase::DefaultInstance())
    collection = database->Collection(COLLECTION);
  userID = KIVO::UserManager::Instance()->CurrentUser().uid;
}

void Model_BlockCodingTemplate::LoadCompleteTutorialData() {
  // A device with no stored value reads as "false", so the tutorial is due there. A stored value
  // other than "false" counts as completed.
  ShouldShowTutorial = engine::Prefs::GetString(TUTORIAL_KEY, "false") == "false";
}

void Model_BlockCodingTemplate::SaveTutorialCompleteData() {
  engine::Prefs::SetString(TUTORIAL_KEY, "true");
  engine::Prefs::Save();
  ShouldShowTutorial = false;
}

CurriculumUnitProject Model_BlockCodingTemplate::CreateUnitProject() const {
  // The id stays empty here; CreateUnitProjectAtServer fills it in from the new document. Without
  // page data the unit and project keys stay empty too.
  CurriculumUnitProject project;
  if (TemplateData) {
    project.curriculumUnitId = TemplateData->unitKey;
    project.projectKey = TemplateData->projectKey;
  }
  const auto& user = KIVO::UserManager::Instance()->CurrentUser();
  project.uid = user.uid;
  project.userName = user.name;
  return project;
}

void Controller_BlockCodingTemplate::SetFrame(KIVO::Frame* frame) {
  subPage = engine::Ref<SubPage_BlockCodingTemplate>(dynamic_cast<SubPage_BlockCodingTemplate*>(frame));
}

void Controller_BlockCodingTemplate::SetModel(KIVO::Model* m) {
  model = engine::Ref<Model_BlockCodingTemplate>(dynamic_cast<Model_BlockCodingTemplate*>(m));
}

void Controller_BlockCodingTemplate::Initialize() {
  codeUploader = engine::Ref<KIVO::CodeUploader>(GetComponent<KIVO::CodeUploader>());
  messages_ = KIVO::EditorPageMessages(gameObject(), codeUploader.Get());
  engine::Ref<Controller_BlockCodingTemplate> self(this);
  messages_.onLoad = [self] {
    if (!self) return;
    if (SubPage_BlockCodingTemplate* page = self->subPage.Get(); page && page->loader) page->loader->SetActive(false);
    // A load can finish after the learner has left the page. The loader is cleared in either case,
    // but the shared view is shown only while this page is active, or it would cover another
    // screen.
    if (self->IsActive()) WebViewManager::Instance()->ShowWebView();
  };
}

void Controller_BlockCodingTemplate::OnOpen(const engine::Args& objects) {
  if (model) model->TemplateData = RecordArgOf<BlockCodingTemplateData>(*this, objects, 0);
  OnCompleted = CallbackArgOf(*this, objects, 1);
}

void Controller_BlockCodingTemplate::OnRefresh() {
  SubPage_BlockCodingTemplate* page = subPage.Get();
  // OnClose deactivates the page, so it has to be activated again before OpenEditor, which opens
  // nothing for an inactive page.
  if (page) page->gameObject()->SetActive(true);
  if (!model) return;
  model->LoadCompleteTutorialData();
  if (model->ShouldShowTutorial) {
    WebViewManager::Instance()->HideWebView();
    KIVO::UIManager::Instance()
        ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL,
                         {KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL::BLOCK_CODING})
        .Forget();
    // The tutorial is marked complete as soon as its popup is requested, without waiting for it to
    // be finished. This refresh ends here; the next one finds the flag set and goes on to the
    // document.
    model->SaveTutorialCompleteData();
    return;
  }
  CheckProjectAtServer().Forget();
}

void Controller_BlockCodingTemplate::OnClose() {
  if (SubPage_BlockCodingTemplate* page = subPage.Get()) {
    if (page->loader) page->loader->SetActive(false);
  }
  // The save click is sent before the view is hidden. The view is not destroyed, so its URL can
  // match when the learner comes back and no reload is needed.
  WebViewManager::Instance()->SendRequest(SAVE_SCRIPT, nullptr);
  if (SubPage_BlockCodingTemplate* page = subPage.Get()) page->gameObject()->SetActive(false);
  WebViewManager::Instance()->HideWebView();
}

bool Controller_BlockCodingTemplate::IsActive() const {
  SubPage_BlockCodingTemplate* page = subPage.Get();
  return page && page->gameObject()->activeInHierarchy();
}

std::string Controller_BlockCodingTemplate::EditorUrl() const {
  const Model_BlockCodingTemplate* m = model.Get();
  // With no model the URL is empty. A missing project or missing page data only leaves its own
  // parameter empty.
  if (!m) return {};
  return EditorUrls::BlockCodingUrl(KIVO::Path::BlockEditorUrl(), m->UnitProject ? m->UnitProject->id : "",
                                    m->userID, m->TemplateData ? m->TemplateData->toolbox : "");
}

engine::Task<> Controller_BlockCodingTemplate::CheckProjectAtServer() {
  engine::Ref<Controller_BlockCodingTemplate> self(this);
  Model_BlockCodingTemplate* m = model.Get();
  if (!m || !m->TemplateData || !m->collection) {
    engine::Log::Error("The block-coding page has no page data or no database: " + gameObject()->name);
    co_return;
  }
  // Without a signed-in learner there is no one to own a document.
  if (m->userID.empty()) {
    engine::Log::Error("The block-coding page has no signed-in learner");
    ShowErrorToast("message_popup_load_curriculum_unit_error");
    co_return;
  }
  engine::Task<engine::cloud::QuerySnapshot> query = m->collection->WhereEqualTo("uid", m->userID)
                                                         .WhereEqualTo("curriculumUnitId", m->TemplateData->unitKey)
                                                         .WhereEqualTo("projectKey", m->TemplateData->projectKey)
                                                         .GetSnapshotAsync();
  // Stays empty when the query throws or is cancelled, which keeps a failed query apart from one
  // that found no documents. Only the second may create a document; otherwise a network error
  // could add a duplicate.
  std::optional<engine::cloud::QuerySnapshot> result;
  try {
    result = co_await query;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The curriculum project query failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("The curriculum project query was cancelled");
  }
  // The controller may have been destroyed during the await, so self is tested before any member
  // is used, and the model pointer is fetched again.
  if (!self) co_return;
  m = self->model.Get();
  if (!m) co_return;
  if (!result) {
    ShowErrorToast("message_popup_load_curriculum_unit_error");
    co_return;
  }
  if (result->documents.empty()) {
    m->UnitProject = m->CreateUnitProject();
    engine::Task<bool> creating = self->CreateUnitProjectAtServer();
    const bool created = co_await creating;
    // CreateUnitProjectAtServer has shown its own toast when the write failed, so nothing more is
    // reported here.
    if (!self || !created) co_return;
  } else {
    std::optional<CurriculumUnitProject> last;
    for (const engine::cloud::DocumentSnapshot& document : result->documents) {
      try {
        // The last readable document wins: for "a1" and then "b2" the result is "b2". A conversion
        // that throws leaves the earlier value of last in place, so one bad record does not hide a
        // good one.
        last = document.ConvertTo<CurriculumUnitProject>();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("A curriculum project was not read: ") + e.what());
      }
    }
    // Documents exist but none could be read. This is reported as a load error rather than
    // answered with a new document, which would add another beside them.
    if (!last) {
      ShowErrorToast("message_popup_load_curriculum_unit_error");
      co_return;
    }
    m->UnitProject = std::move(last);
  }
  self->OpenEditor();
}

engine::Task<bool> Controller_BlockCodingTemplate::CreateUnitProjectAtServer() {
  engine::Ref<Controller_BlockCodingTemplate> self(this);
  Model_BlockCodingTemplate* m = model.Get();
  // The caller must have set both collection and UnitProject, since neither is checked here. The
  // document's id is known before the write and is copied into the record, so the stored id field
  // equals the document id.
  engine::cloud::DocumentReference document = m->collection->Document();
  m->UnitProject->id = document.Id();
  engine::Task<> writing = document.SetAsync(*m->UnitProject);
  bool written = false;
  try {
    co_await writing;
    written = true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The curriculum project was not written: ") + e.what());
  } catch (...) {
    engine::Log::Error("The curriculum project write was cancelled");
  }
  // The toast is skipped when the controller has gone in the meantime, even if the write failed.
  if (!self) co_return false;
  if (!written) ShowErrorToast("message_popup_upload_curriculum_unit_error");
  co_return written;
}

void Controller_BlockCodingTemplate::OpenEditor() {
  const std::string url = EditorUrl();
  // A page left before its document was known opens nothing.
  if (!IsActive()) return;
  WebViewManager* manager = WebViewManager::Instance();
  engine::Ref<Controller_BlockCodingTemplate> self(this);
  auto handler = [self](engine::web::WebView* view, const engine::web::Message& message) {
    if (self) self->OnWebViewMessageReceived(view, message);
  };
  // The URL carries the project id and the toolbox, so an equal URL means the view already holds
  // this page's editor. It is then shown at once with a new handler and no loader; otherwise the
  // editor is loaded and the loader waits for the load message.
  if (manager->IsSameUrl(url)) {
    manager->currentOnMessageReceived = handler;
    manager->ShowWebView();
  } else {
    SubPage_BlockCodingTemplate* page = subPage.Get();
    manager->OpenWebView(url, page ? page->webViewContainer.Get() : nullptr, handler);
    if (page && page->loader) page->loader->SetActive(true);
  }
  // Reached on both paths, so coming back to the page reports completion again. A failed query or
  // write, or a page left early, returns before this point.
  if (OnCompleted) OnCompleted(true);
}

void Controller_BlockCodingTemplate::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  messages_.Handle(message);
}

}  // namespace Curriculum
