/*
 * Runs the accounts screens against a fake server, in a reset loop, with chosen screens replaced
 * by recorders. SetUp configures language, server, URLs and templates. RecordingTemplates rewrites
 * a copy of the shipped frame list so that those keys point to recorder addresses, and its
 * Instantiate answers such an address with a small object whose controller notes how it was
 * opened. The lists that tests read or fill are function-local statics shared by the whole test
 * program, and screen choices have to be made before the frame list loads.
 */
#include "accounts/testing/AccountsTestSupport.h"


#include "app/framework/Controller.h"
#include "app/framework/FrameTemplates.h"
#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "app/user/UserManager.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Assets.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/testing/WorkerWait.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/EventSystem.h"

namespace KIVO::testing {
namespace {

constexpr const char* RECORDER_ADDRESS = "Testing/Recorder/";

// The loading overlay's part: the page's task, then its completion.
engine::Task<> RunOverlay(engine::Task<> task, engine::Box::Action onComplete) {
  co_await task;
  if (onComplete) onComplete();
}

// A screen that records how it was opened; the lobby's recorder also runs its onReady as the lobby
// does, through the prepared loading overlay.
class RecorderFrame : public Frame {
 public:
  void Initialize() override {}
};

class RecorderController : public Controller {
 public:
  FRAME_KEY key = FRAME_KEY::PAGE_APP_START;
  void Initialize() override {}
  // Three cases: the loading overlay runs the task it's given, a toast goes into Toasts, and other
  // keys go into RecordedOpens. The first two return early, so OpensOf finds nothing for them.
  void OnOpen(const engine::Args& objects) override {
    if (key == FRAME_KEY::POPUP_LOADING_NILO) {
      std::optional<engine::Task<>> task = objects.Get<engine::Task<>>(0);
      // A missing task counts as finished, so the completion action still runs; a missing action
      // is left out.
      RunOverlay(task.value_or(engine::CompletedTask()), objects.Get<engine::Box::Action>(1).value_or(nullptr)).Forget();
      return;
    }
    if (key == FRAME_KEY::POPUP_TOAST) {
      Toasts().push_back({objects.Get<std::string>(0).value_or(""),
                          objects.GetEnum<TOAST_CODE>(1).value_or(TOAST_CODE::NONE)});
      return;
    }
    // Noted before the lobby opens its own overlay below, so the record tells which overlay was up
    // as the screen opened, or nullopt for none.
    Frame* overlay = UIManager::Instance()->LoadingPopup();
    RecordedOpens().push_back({key, objects, overlay ? UIManager::Instance()->KeyOf(overlay) : std::nullopt});
    if (key != FRAME_KEY::PAGE_LOBBY_START) return;
    engine::Box::Action onReady = objects.Get<engine::Box::Action>(0).value_or(nullptr);
    UIManager::Instance()->OpenLoading(engine::CompletedTask(), [onReady] {
      if (onReady) onReady();
    }, nullptr);
  }
  void OnClose() override {}
  void OnRefresh() override { Refreshes().push_back(key); }
};

// The shipped frame list and templates, with recorders for the screens other libraries own.
class RecordingTemplates final : public FrameTemplates {
 public:
  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override {
    engine::Task<std::shared_ptr<Common::UI::FrameData>> loading =
        engine::Assets::LoadAssetAsync<Common::UI::FrameData>("Common/asset_frameList").Task();
    std::shared_ptr<Common::UI::FrameData> shipped = co_await loading;
    // Works on a copy, so the loaded asset keeps its own lists.
    auto data = std::make_shared<Common::UI::FrameData>(*shipped);
    std::vector<FRAME_KEY> recorded = {FRAME_KEY::POPUP_TOAST, FRAME_KEY::PAGE_LOBBY_START,
                                       FRAME_KEY::POPUP_SNS_SIGN_IN_ALERT, FRAME_KEY::PAGE_MY_PAGE,
                                       FRAME_KEY::POPUP_LOADING_NILO};
    recorded.insert(recorded.end(), RecordedScreens().begin(), RecordedScreens().end());
    for (FRAME_KEY key : recorded) {
      // The lobby and the loading overlay go together: both keep their shipped template, even if a
      // test also lists them in RecordedScreens. ShippedScreens likewise wins in the next line.
      if (UseShippedLobby() && (key == FRAME_KEY::PAGE_LOBBY_START || key == FRAME_KEY::POPUP_LOADING_NILO)) continue;
      if (ShippedScreens().count(key)) continue;
      std::string name(ToString(key));
      std::string address = RECORDER_ADDRESS + name;
      bool replaced = false;
      // keyList and frameList match by index, so a known key has its address replaced in the same
      // slot, and an unknown one is appended to both.
      for (size_t i = 0; i < data->keyList.size(); ++i)
        if (data->keyList[i] == name) data->frameList[i] = address, replaced = true;
      if (!replaced) data->keyList.push_back(name), data->frameList.push_back(address);
    }
    // A test's extra screen takes its key's place, also over a screen the app ships under that key.
    for (const auto& [key, address] : ExtraFrames()) {
      const std::string name(ToString(key));
      bool replaced = false;
      for (size_t i = 0; i < data->keyList.size(); ++i)
        if (data->keyList[i] == name) data->frameList[i] = address, replaced = true;
      if (!replaced) data->keyList.push_back(name), data->frameList.push_back(address);
    }
    co_return data;
  }

  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                            engine::Ref<engine::Transform> parent) override {
    // Tests for the prefix. What follows it is the key's name, as LoadFrameData joined them:
    // "Testing/Recorder/PAGE_MY_PAGE" gives "PAGE_MY_PAGE".
    if (address.rfind(RECORDER_ADDRESS, 0) == 0) {
      std::optional<FRAME_KEY> key = ParseFrameKey(address.substr(std::string(RECORDER_ADDRESS).size()));
      engine::GameObject* root = engine::GameObject::Create(address + "(Clone)", parent ? parent->gameObject() : nullptr);
      root->AddComponent<engine::Canvas>();
      root->AddComponent<RecorderFrame>();
      root->AddComponent<RecorderController>()->key = key.value_or(FRAME_KEY::PAGE_APP_START);
      co_return engine::Ref<engine::GameObject>(root);
    }
    // Holding this reference across the wait works because adding to a std::map leaves its other
    // elements in place. A load that yields nothing leaves the entry null, so the next request for
    // the address tries again.
    std::shared_ptr<engine::Template>& original = templates_[address];
    if (!original) {
      engine::Task<std::shared_ptr<engine::Template>> loading = engine::Assets::LoadAssetAsync<engine::Template>(address).Task();
      original = co_await loading;
      if (!original) throw std::runtime_error("\"" + address + "\" is no template");
    }
    co_return engine::Ref<engine::GameObject>(engine::Instantiate(*original, parent.Get(), false));
  }

 private:
  std::map<std::string, std::shared_ptr<engine::Template>> templates_;
};

// The shipped language pack, read through the asset store as the app reads it.
std::string ReadLanguagePack() {
  // SetUp is no coroutine and can't await, so the loop is turned here until the load is done. A
  // load that's unfinished, failed or empty gives an empty text; Result is asked last, after the
  // states in which it has no value.
  engine::Task<std::shared_ptr<engine::TextAsset>> loading =
      engine::Assets::LoadAssetAsync<engine::TextAsset>("Data/Common/LanguagePack").Task();
  engine::Loop::RunUntil([&] { return loading.IsCompleted(); }, 60);
  if (!loading.IsCompleted() || loading.IsFaulted() || !loading.Result()) return "";
  return loading.Result()->text;
}

}  // namespace

// A function-local static is created on first use and returned by reference, so recorders and
// tests work on the same list. SetUp and TearDown both clear it.
std::vector<ShownToast>& Toasts() {
  static std::vector<ShownToast> toasts;
  return toasts;
}

// Neither SetUp nor TearDown resets this flag, so a test that sets it has to set it back.
bool& UseShippedLobby() {
  static bool shipped = false;
  return shipped;
}

// TearDown clears this set but SetUp doesn't, so a derived fixture can fill it before calling the
// base set-up.
std::set<FRAME_KEY>& ShippedScreens() {
  static std::set<FRAME_KEY> shipped;
  return shipped;
}

std::set<FRAME_KEY>& RecordedScreens() {
  static std::set<FRAME_KEY> recorded;
  return recorded;
}

// Not cleared by the fixture: whoever adds a screen has to remove it, as the event guide's tests
// do.
std::map<FRAME_KEY, std::string>& ExtraFrames() {
  static std::map<FRAME_KEY, std::string> extra;
  return extra;
}

std::vector<FRAME_KEY>& Refreshes() {
  static std::vector<FRAME_KEY> refreshes;
  return refreshes;
}

std::vector<RecordedOpen>& RecordedOpens() {
  static std::vector<RecordedOpen> opens;
  return opens;
}

// The order matters: the server has to be started before its base URL goes into the configuration
// and the URL list, and the recording templates are set before the UI manager is asked for at the
// end.
void AccountsTest::SetUp() {
  engine::Loop::Reset();
  engine::Log::SetConsoleEnabled(false);
  Toasts().clear();
  RecordedOpens().clear();
  Refreshes().clear();
  engine::Screen::SetResolution(1920, 1080);
  engine::Localization::ImportCsv(ReadLanguagePack());
  engine::Localization::SetCurrentLanguage("English");
  auto config = std::make_shared<AppConfig>();
  config->botControl = "accounts-test-bot-control";
  config->orgKey = FakeAccountServer::ORG_KEY;
  config->orgIv = FakeAccountServer::ORG_IV;
  config->projectSiteUrl = "https://project.kivo.test";
  ASSERT_TRUE(accounts.Start());
  config->googleWebClientId = FakeAccountServer::GOOGLE_CLIENT_ID;
  config->googleClientSecret = FakeAccountServer::GOOGLE_SECRET;
  config->googleTokenUrl = accounts.baseUrl();
  config->microsoftAuthorityUrl = "https://login.microsoft.test";
  config->microsoftClientId = "11111111-2222-4333-8444-555555555555";
  config->microsoftAlertClientId = "66666666-7777-4888-8999-000000000000";
  config->oauthState = "24680";
  config->supportMailAddress = "help@kivo.test";
  config->eventSiteUrl = "https://event.kivo.test";
  config->emergencyEditorProjectId = "project-77";
  config->emergencyEditorOwnerId = "owner-88";
  config->compiledFileDownloadUrl = accounts.baseUrl();
  AppConfig::SetCurrent(config);
  auto urls = std::make_shared<UrlList>();
  urls->devKivoApiUrl = accounts.baseUrl();
  urls->devBlockEditorUrl = "https://editor.kivo.test";
  NetworkManager::Instance()->Urls = urls;
  FrameTemplates::Set(std::make_unique<RecordingTemplates>());
  engine::GameObject::Create("MainCanvas")->AddComponent<engine::Canvas>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  UIManager::Instance();
}

void AccountsTest::TearDown() {
  engine::Loop::Reset();
  ShippedScreens().clear();
  RecordedScreens().clear();
  Toasts().clear();
  RecordedOpens().clear();
  Refreshes().clear();
}

bool AccountsTest::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  return engine::testing::RunUntilDelivered(pred, maxFrames);
}

void AccountsTest::Frames(int n) { engine::testing::RunUntilDelivered([] { return false; }, n); }
// Frames are counted at 60 a second and rounded: 0.3 gives 18.5, cut to 18, whereas plain
// truncation could lose a frame when the product falls just under a whole number.
void AccountsTest::Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
void AccountsTest::Settle() { Frames(30); }

// Follows the stack's order. A popup the manager has no key for is left out, so an empty result
// alone doesn't prove that the stack is empty.
std::vector<FRAME_KEY> AccountsTest::PopupKeys() {
  std::vector<FRAME_KEY> keys;
  for (Frame* frame : Manager().PopupStack())
    if (auto key = Manager().KeyOf(frame)) keys.push_back(*key);
  return keys;
}

std::optional<FRAME_KEY> AccountsTest::CurrentPageKey() {
  Frame* page = Manager().CurrentPage();
  return page ? Manager().KeyOf(page) : std::nullopt;
}

std::string AccountsTest::Text(const std::string& key) { return engine::Localization::GetTranslation(key); }

std::vector<RecordedOpen> AccountsTest::OpensOf(FRAME_KEY key) {
  std::vector<RecordedOpen> opens;
  for (const RecordedOpen& open : RecordedOpens())
    if (open.key == key) opens.push_back(open);
  return opens;
}

std::vector<std::string> AccountsTest::EventNames() {
  std::vector<std::string> names;
  for (const engine::cloud::AnalyticsEvent& event : engine::cloud::Analytics::events()) names.push_back(event.name);
  return names;
}

bool AccountsTest::LogHolds(const std::string& text) const {
  for (const std::string& line : log.Texts())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Puts the token in both the stored preferences and the running user manager, then loads that
// user's data. The wait checks that loading completed, not which status it returned.
void AccountsTest::SignInAs(const std::string& token) {
  engine::Prefs::SetString(UserManager::USER_TOKEN_KEY, token);
  UserManager::Instance()->UserToken = token;
  engine::Task<Enum::USER_DATA_REQUEST_STATUS> loading = UserManager::Instance()->LoadUserData();
  EXPECT_TRUE(RunUntil([&] { return loading.IsCompleted(); })) << "the user data of the sign-in";
}

// A failed tap is reported with the driver's message, but the test goes on, as EXPECT doesn't stop
// it.
void AccountsTest::Tap(const std::string& path) {
  engine::ui::Result result = engine::ui::Click(path);
  EXPECT_TRUE(result.ok) << result.message;
}

void AccountsTest::TypeInto(const std::string& path, const std::string& text) {
  engine::ui::Result result = engine::ui::Type(path, text);
  EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace KIVO::testing

