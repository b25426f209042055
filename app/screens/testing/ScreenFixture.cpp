/*
 * Gives the screen tests a throwaway world. AssetCopy duplicates the shipped assets, gathers extra
 * remote entries in memory and, in Use, writes them to the copied catalogue and points the asset
 * store at the copy. MixedTemplates builds the probe screens itself and passes other addresses to
 * the shipped store. After SetUp a test adds assets and probes, then Start installs both; from
 * there Seconds and Until run frames, and OpenedProbe and ProbeArgs look at the result.
 */
#include "app/screens/testing/ScreenFixture.h"

#include <fstream>
#include <iterator>
#include <unistd.h>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/core/tasks/Waits.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO::testing {
namespace fs = std::filesystem;

namespace {

// Falls back to the working directory, so a run without KIVO_SOURCE_DIR must start in the folder
// that holds assets.
fs::path SourceAssets() {
  const char* source = std::getenv("KIVO_SOURCE_DIR");
  return fs::path(source ? source : ".") / "assets";
}

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace

AssetCopy::AssetCopy() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id and test name keep the folders of parallel runs apart; what an earlier run left
  // under the same name is removed before the copy.
  dir_ = fs::temp_directory_path() / ("kivo_screens_" + std::to_string(::getpid()) + "_" +
                                      (info ? std::string(info->test_suite_name()) + "." + info->name() : "x"));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::copy(SourceAssets(), dir_ / "assets", fs::copy_options::recursive);
  source = std::make_shared<engine::DirectoryContentSource>(dir_ / "remote");
}

AssetCopy::~AssetCopy() {
  // With an error code a failed delete is not reported by an exception, which would end the
  // program if it left the destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

// Only remembers the entry; the catalogue changes in Use, so entries must be added before Start.
// The size is listed even when withFile is false.
void AssetCopy::AddRemote(const std::string& address, const std::string& label, int64_t bytes, bool withFile) {
  nlohmann::json entry = {{"address", address}, {"type", "TextAsset"}, {"file", address + ".bin"},
                          {"remote", true},     {"size", bytes},       {"labels", {label}}};
  remoteEntries_.push_back(entry.dump());
  if (withFile) WriteFile(dir_ / "remote" / (address + ".bin"), std::string(static_cast<size_t>(bytes), 'k'));
}

void AssetCopy::Write(const std::string& relative, const std::string& content) { WriteFile(dir_ / "assets" / relative, content); }

void AssetCopy::Use() {
  // Reads and rewrites the copy's own catalogue, so a second call would append the same entries
  // again.
  nlohmann::json catalogue = nlohmann::json::parse(std::ifstream(dir_ / "assets" / "catalogue.json"));
  for (const std::string& entry : remoteEntries_) catalogue["assets"].push_back(nlohmann::json::parse(entry));
  WriteFile(dir_ / "assets" / "catalogue.json", catalogue.dump());
  engine::Assets::SetRoot(dir_ / "assets");
  engine::Assets::SetCacheDirectory(dir_ / "cache");
  engine::Assets::SetContentSource(source);
}

void ProbeScreenController::Note(const std::string& call) {
  // The cast is unchecked: the controller's frame must be a ProbeView. An entry reads like
  // "Title.OnOpen".
  Journal().push_back(static_cast<ProbeView*>(GetFrame())->probeName + "." + call);
}

void ProbeScreenController::OnOpen(const engine::Args& objects) {
  lastArgs = objects;
  Note("OnOpen");
  if (!loads) return;
  engine::Task<> loading = engine::NextFrame();
  UIManager::Instance()->OpenLoading(loading, nullptr, nullptr);
}

MixedTemplates::MixedTemplates() : store_(FrameTemplates::FromStore()) {}

void MixedTemplates::Add(FRAME_KEY key, Probe probe) { probes_[key] = std::move(probe); }

void MixedTemplates::AddSubPage(const std::string& address, const std::string& path, std::string name) {
  subPages_.emplace(address, std::make_pair(path, std::move(name)));
}

engine::Task<std::shared_ptr<const Common::UI::FrameData>> MixedTemplates::LoadFrameData() {
  engine::Task<std::shared_ptr<const Common::UI::FrameData>> loading = store_->LoadFrameData();
  std::shared_ptr<const Common::UI::FrameData> shipped = co_await loading;
  // Keys and addresses are parallel lists matched by index. Probes go in front, and a shipped
  // entry of the same key stays in the list behind them.
  auto data = std::make_shared<Common::UI::FrameData>();
  for (const auto& [key, probe] : probes_) {
    data->keyList.emplace_back(ToString(key));
    data->frameList.push_back("Probes/" + probe.name);
  }
  data->keyList.insert(data->keyList.end(), shipped->keyList.begin(), shipped->keyList.end());
  data->frameList.insert(data->frameList.end(), shipped->frameList.begin(), shipped->frameList.end());
  co_return data;
}

engine::Task<engine::Ref<engine::GameObject>> MixedTemplates::Instantiate(std::string address,
                                                                          engine::Ref<engine::Transform> parent) {
  for (const auto& [key, probe] : probes_) {
    if (address != "Probes/" + probe.name) continue;
    engine::GameObject* root = engine::GameObject::Create(probe.name + "(Clone)", parent ? parent->gameObject() : nullptr);
    root->AddComponent<engine::Canvas>();
    root->AddComponent<ProbeView>()->probeName = probe.name;
    root->AddComponent<ProbeScreenController>()->loads = probe.loads;
    co_return engine::Ref<engine::GameObject>(root);
  }
  engine::Task<engine::Ref<engine::GameObject>> making = store_->Instantiate(address, parent);
  engine::Ref<engine::GameObject> made = co_await making;
  auto [from, to] = subPages_.equal_range(address);
  // One template may have several sub-pages. A path that is not found throws, so a renamed child
  // fails loudly instead of leaving the test without its probe.
  for (auto it = from; made && it != to; ++it) {
    engine::Transform* area = made->transform()->Find(it->second.first);
    if (!area) throw std::runtime_error("no sub-page area " + it->second.first);
    area->gameObject()->AddComponent<ProbeView>()->probeName = it->second.second;
    area->gameObject()->AddComponent<ProbeScreenController>();
  }
  co_return made;
}

void ScreenWorld::SetUp() {
  engine::Loop::Reset();
  engine::Log::SetConsoleEnabled(false);
  engine::Prefs::UseInMemory();
  Journal().clear();
  pending_ = std::make_unique<MixedTemplates>();
  // A plain pointer to the object that pending_ owns until Start moves it to FrameTemplates.
  templates = pending_.get();
}

void ScreenWorld::Start(bool withCanvas) {
  started = true;
  assets.Use();
  FrameTemplates::Set(std::move(pending_));
  engine::Screen::SetResolution(1920, 1080);
  if (importLanguagePack) {
    // Read from the copy, so a pack replaced through Write is the one imported.
    std::ifstream pack(assets.dir() / "assets" / "Data/Common/LanguagePack.csv");
    std::string csv((std::istreambuf_iterator<char>(pack)), std::istreambuf_iterator<char>());
    engine::Localization::ImportCsv(csv);
    engine::Localization::SetCurrentLanguage("English");
  }
  if (!withCanvas) return;
  engine::GameObject* canvas = engine::GameObject::Create("MainCanvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* events = engine::GameObject::Create("EventSystem");
  events->AddComponent<engine::EventSystem>();
  // Opening the lobby loads a scene, which would otherwise take the event system away.
  engine::Object::DontDestroyOnLoad(events);
  UIManager::Instance();
}

bool ScreenWorld::Sent(const std::string& event) {
  for (const engine::cloud::AnalyticsEvent& sent : engine::cloud::Analytics::events())
    if (sent.name == event) return true;
  return false;
}

void ScreenWorld::TearDown() {
  // Runs before the fixture's members are destroyed, so the loop is reset before AssetCopy deletes
  // its folder.
  engine::Loop::Reset();
  Journal().clear();
}

void ScreenWorld::Seconds(double s) {
  // Adding 0.5 rounds to the nearest frame: 0.35 s gives 21 ticks, 2 s gives 120.
  for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine::Loop::Tick(1.0 / 60);
}

bool ScreenWorld::Until(const std::function<bool()>& condition, double seconds) {
  // The limit is passed on as a frame count: 5 s gives 300 frames, 14 s gives 840.
  return engine::testing::RunUntilDelivered(condition, static_cast<int>(seconds * 60));
}

std::vector<std::string> ScreenWorld::PopupKeys() {
  std::vector<std::string> keys;
  for (Frame* frame : Manager().PopupStack())
    if (auto key = Manager().KeyOf(frame)) keys.emplace_back(ToString(*key));
  return keys;
}

std::string ScreenWorld::TopPopupKey() {
  std::vector<std::string> keys = PopupKeys();
  return keys.empty() ? "" : keys.back();
}

Frame* OpenedProbe(FRAME_KEY key) {
  UIManager* screens = UIManager::Instance();
  // Only the top popup is looked at, then the page; a popup of the key that lies beneath another
  // one is not found.
  std::vector<Frame*> popups = screens->PopupStack();
  if (!popups.empty() && screens->KeyOf(popups.back()) == key) return popups.back();
  Frame* page = screens->CurrentPage();
  return page && screens->KeyOf(page) == key ? page : nullptr;
}

const engine::Args* ProbeArgs(FRAME_KEY key) {
  Frame* frame = OpenedProbe(key);
  auto* probe = frame ? frame->GetComponent<ProbeScreenController>() : nullptr;
  // The pointer leads into the controller itself, so read it before the frame is closed.
  return probe ? &probe->lastArgs : nullptr;
}

}  // namespace KIVO::testing
