// Shared by the screen tests: a copy of the shipped assets in a temporary folder (its catalogue may
// gain remote labels and its files may be replaced), served with a directory content source, and a
// template source that puts probe screens beside the shipped ones. A probe records its calls and
// arguments in the journal and, where its feature loads data behind an overlay, hands a task to
// UIManager.OpenLoading as that feature does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/FrameTemplates.h"
#include "app/framework/UIManager.h"
#include "platform/assets/ContentSource.h"
#include "platform/core/log/Log.h"
#include "platform/core/testing/Journal.h"
#include "platform/core/values/Args.h"

namespace KIVO::testing {

using engine::testing::Journal;

// The shipped assets copied to a fresh folder and made the asset store's root, with a cache folder and
// a directory content source ("remote/") of its own.
class AssetCopy {
 public:
  AssetCopy();
  ~AssetCopy();
  const std::filesystem::path& dir() const { return dir_; }
  // Adds a remote entry of the label whose file ("remote/<address>.bin") holds bytes bytes; without
  // the file the download fails.
  void AddRemote(const std::string& address, const std::string& label, int64_t bytes, bool withFile = true);
  // Replaces a shipped file (relative to the assets folder).
  void Write(const std::string& relative, const std::string& content);
  // Writes the catalogue with the added entries and makes the copy the store's content.
  void Use();
  std::shared_ptr<engine::DirectoryContentSource> source;

 private:
  std::filesystem::path dir_;
  std::vector<std::string> remoteEntries_;
};

// What a probe screen does beside recording its calls.
struct Probe {
  std::string name;
  bool loads = false;  // OnOpen hands a one-frame task to UIManager.OpenLoading
};

class ProbeView : public Frame {
 public:
  std::string probeName;
  void Initialize() override {}
};

class ProbeScreenController : public Controller {
 public:
  bool loads = false;
  engine::Args lastArgs;
  void Initialize() override { Note("Initialize"); }
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override { Note("OnClose"); }
  void OnRefresh() override { Note("OnRefresh"); }

 private:
  void Note(const std::string& call);
};

// The asset store's screens, with probes in place of the keys given to Add and probe sub-pages on the
// child paths given to AddSubPage.
class MixedTemplates final : public FrameTemplates {
 public:
  MixedTemplates();
  void Add(FRAME_KEY key, Probe probe);
  // A probe view and controller on the child at path of every instance of the template at address.
  void AddSubPage(const std::string& address, const std::string& path, std::string name);

  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override;
  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                            engine::Ref<engine::Transform> parent) override;

 private:
  std::unique_ptr<FrameTemplates> store_;
  std::map<FRAME_KEY, Probe> probes_;
  std::multimap<std::string, std::pair<std::string, std::string>> subPages_;
};

// A fresh world on the asset copy: the probes' templates, the main canvas and an event system that
// outlive scene loads, the localisation table filled from the shipped language pack, and helpers.
class ScreenWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Call before the first open: the copy is used and the template source set; without the canvas,
  // for a world that start-up's title scene builds.
  void Start(bool withCanvas = true);
  bool started = false;
  // Whether the analytics events hold one of the name.
  static bool Sent(const std::string& event);
  // Whether Start fills the localisation table (the app-start page loads the pack itself).
  bool importLanguagePack = true;

  static UIManager& Manager() { return *UIManager::Instance(); }
  static void Seconds(double s);
  static std::vector<std::string> PopupKeys();
  static std::string TopPopupKey();
  // Runs frames until the condition holds (at most seconds of frames).
  static bool Until(const std::function<bool()>& condition, double seconds = 5);

  AssetCopy assets;
  MixedTemplates* templates = nullptr;
  std::unique_ptr<MixedTemplates> pending_;
  engine::LogCapture log;
};

// The probe that the screen manager shows for key: the current page or the top popup of that key.
Frame* OpenedProbe(FRAME_KEY key);
// The probe's last arguments, or none when it is not open.
const engine::Args* ProbeArgs(FRAME_KEY key);

}  // namespace KIVO::testing
