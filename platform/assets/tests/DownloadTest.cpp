// Label downloads: sizes, progress, failures, and the same over the loopback content server.
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/assets/HttpContentSource.h"
#include "platform/assets/tests/AssetsTestSupport.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace engine::testing {
namespace {

// Sets up two remote files and one local file. "Default" covers 400 + 600 = 1000 bytes to download
// and "Making" covers 600, the numbers that the tests below expect.
class LabelDownloads : public AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    Catalogue catalogue;
    catalogue.Add({"Parts/Led", "TextAsset", "bundles/led.txt", true, 400, {"Default"}});
    catalogue.Add({"Parts/Servo", "TextAsset", "bundles/servo.txt", true, 600, {"Default", "Making"}});
    catalogue.Add({"Local/Note", "TextAsset", "note.txt", false, 0, {"Default"}});
    // The catalogue is handed over directly, so these tests need no catalogue.json in the assets
    // folder.
    Assets::SetCatalogue(std::move(catalogue));
    // The file lengths match the sizes given in the catalogue entries; keep both in step when
    // changing either.
    Write("remote/bundles/led.txt", std::string(400, 'l'));
    Write("remote/bundles/servo.txt", std::string(600, 's'));
    Write("assets/note.txt", "note");
  }

  // Gives the text of the exception, or an empty string when there is none.
  static std::string Message(std::exception_ptr e) {
    try {
      if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      return ex.what();
    }
    return {};
  }

  // Runs the loop until the size is known, so it also advances downloads that are still in flight.
  int64_t Size(const std::string& label) {
    Task<int64_t> size = Assets::GetDownloadSizeAsync(label);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
    EXPECT_TRUE(Loop::RunUntil([&] { return size.IsCompleted(); }, 5));
    return size.Result();
  }
};

TEST_F(LabelDownloads, SizeFallsToZeroAfterDownloadWithRisingProgress) {
  // 100 bytes per frame spreads the download over many frames, so that progress in between can be
  // observed.
  auto source = std::make_shared<DirectoryContentSource>(dir / "remote", 100);
  Assets::SetContentSource(source);
  EXPECT_EQ(Size("Default"), 1000);
  EXPECT_EQ(Size("Making"), 600);
  DownloadHandle handle = Assets::DownloadDependenciesAsync("Default");
  std::vector<float> percents;
  ASSERT_TRUE(Loop::RunUntil(
      [&] {
        // The sample is taken before the done check, so the last one is read in the same pass that
        // sees the handle finished and must be 1.
        percents.push_back(handle.GetDownloadStatus().percent);
        return handle.IsDone();
      },
      50));
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::SUCCEEDED);
  EXPECT_EQ(handle.GetDownloadStatus().downloaded, 1000);
  EXPECT_EQ(handle.GetDownloadStatus().total, 1000);
  EXPECT_FLOAT_EQ(percents.back(), 1);
  // 1000 bytes at 100 per frame make ten steps, so at least ten samples are expected.
  EXPECT_GE(percents.size(), 10u);
  for (size_t i = 1; i < percents.size(); ++i) EXPECT_GE(percents[i], percents[i - 1]);
  EXPECT_EQ(Size("Default"), 0);
  // "Making" shares the servo file with "Default", so downloading one label also brings the other
  // to zero.
  EXPECT_EQ(Size("Making"), 0);

  auto led = Assets::LoadAssetAsync<TextAsset>("Parts/Led");
  Loop::Tick(0.016);
  EXPECT_EQ(led.Result()->text, std::string(400, 'l'));
  // One fetch each for the led and servo files. The local note is not fetched, and loading the led
  // text afterwards uses the downloaded copy.
  EXPECT_EQ(source->fetchCount(), 2);  // nothing fetched again
}

// A label is stored as a whole or not at all: one failing file leaves the full size still to be
// downloaded.
TEST_F(LabelDownloads, InjectedFailureKeepsTheSize) {
  auto source = std::make_shared<DirectoryContentSource>(dir / "remote", 100);
  // The servo file breaks off at 300 of its 600 bytes, so the failure comes in the middle of a
  // file.
  source->InjectFailure("bundles/servo.txt", 300);
  Assets::SetContentSource(source);
  DownloadHandle handle = Assets::DownloadDependenciesAsync("Default");
  int completions = 0;
  handle.Completed([&] { ++completions; });
  ASSERT_TRUE(Loop::RunUntil([&] { return handle.IsDone(); }, 50));
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::FAILED);
  EXPECT_EQ(completions, 1);
  EXPECT_THROW(std::rethrow_exception(handle.Exception()), AssetException);
  EXPECT_EQ(Size("Default"), 1000);  // the led file that had arrived is not kept either
  EXPECT_FALSE(std::filesystem::exists(dir / "cache" / "bundles" / "led.txt"));
}

TEST_F(LabelDownloads, ReplacingTheSourceFailsADownloadInFlight) {
  // The old source either dies with the store's reference or lives on elsewhere and still delivers.
  for (bool keepOld : {false, true}) {
    SCOPED_TRACE(keepOld ? "old source kept" : "old source dropped");
    // Each round starts with an empty cache, since the round before ended with a successful
    // download.
    std::filesystem::remove_all(dir / "cache");
    auto old = std::make_shared<DirectoryContentSource>(dir / "remote", 100);
    Assets::SetContentSource(old);
    // Watches the old source without keeping it alive, to tell whether the store has let go of it.
    std::weak_ptr<DirectoryContentSource> watch = old;
    // From here the store holds the only lasting reference in the "dropped" round.
    if (!keepOld) old.reset();
    DownloadHandle handle = Assets::DownloadDependenciesAsync("Default");
    int completions = 0;
    handle.Completed([&] { ++completions; });
    Loop::RunFrames(3);
    // The download must still be running, or replacing the source would not interrupt anything.
    ASSERT_FALSE(handle.IsDone());
    Assets::SetContentSource(std::make_shared<DirectoryContentSource>(dir / "remote", 100));
    // The store must drop its reference as soon as the source is replaced, not when the download
    // ends.
    EXPECT_EQ(watch.expired(), !keepOld);
    ASSERT_TRUE(Loop::RunUntil([&] { return handle.IsDone(); }, 5));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::FAILED);
    EXPECT_EQ(Message(handle.Exception()), "Failed to download label 'Default': the content source was replaced");
    Loop::RunFrames(20);  // a kept old source finishes its fetch meanwhile
    // A late delivery from the old source must not complete the failed handle a second time.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Size("Default"), 1000);
    int leftovers = 0;  // neither cached files nor temporary ones
    // The cache folder may not exist at all, and the directory iterator would throw on a missing
    // folder.
    if (std::filesystem::exists(dir / "cache"))
      for (const auto& f : std::filesystem::recursive_directory_iterator(dir / "cache")) leftovers += f.is_regular_file();
    EXPECT_EQ(leftovers, 0);

    DownloadHandle again = Assets::DownloadDependenciesAsync("Default");  // the new source serves it
    ASSERT_TRUE(Loop::RunUntil([&] { return again.IsDone(); }, 50));
    EXPECT_EQ(again.Status(), AsyncOperationStatus::SUCCEEDED);
    EXPECT_EQ(Size("Default"), 0);
  }
}

// A download keeps its own copy of the files it fetches: a catalogue replaced meanwhile is never read
// through the old entries (the sanitizer build catches such a read).
TEST_F(LabelDownloads, ReplacingTheCatalogueMidDownloadKeepsTheFilesItFetches) {
  Assets::SetContentSource(std::make_shared<DirectoryContentSource>(dir / "remote", 100));
  DownloadHandle handle = Assets::DownloadDependenciesAsync("Default");
  Loop::Tick(0.016);
  ASSERT_FALSE(handle.IsDone());
  // The new catalogue has neither the "Default" label nor its files, so the running download can
  // finish only from its own list.
  Catalogue other;
  other.Add({"Other/Thing", "TextAsset", "other.txt", false, 0, {"Other"}});
  Assets::SetCatalogue(std::move(other));
  ASSERT_TRUE(Loop::RunUntil([&] { return handle.IsDone(); }, 50));
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::SUCCEEDED);
  EXPECT_EQ(handle.GetDownloadStatus().downloaded, 1000);
}

// No entry carries the label "Local-only". That counts as nothing to download and succeeds instead
// of failing.
TEST_F(LabelDownloads, NothingToDownloadSucceedsAndAutoReleases) {
  Assets::SetContentSource(std::make_shared<DirectoryContentSource>(dir / "remote"));
  DownloadHandle handle = Assets::DownloadDependenciesAsync("Local-only", true);
  Loop::Tick(0.016);
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::SUCCEEDED);
  EXPECT_FLOAT_EQ(handle.GetDownloadStatus().percent, 1);
  // The second argument asks for release on completion. The handle is no longer valid, yet its
  // status and progress can still be read, as the two checks above do.
  EXPECT_FALSE(handle.IsValid());
}

// The entry is remote, nothing is cached and this test sets no source, so the load has to fail
// instead of staying pending.
TEST_F(LabelDownloads, RemoteLoadWithoutSourceFails) {
  auto led = Assets::LoadAssetAsync<TextAsset>("Parts/Led");
  Loop::RunFrames(3);
  EXPECT_EQ(led.Status(), AsyncOperationStatus::FAILED);
}

TEST_F(LabelDownloads, SameOverTheLoopbackContentServer) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  server.ServeDirectory("/content", dir / "remote");
  // The source appends the file path to this base URL, so the led file is requested as
  // /content/bundles/led.txt.
  Assets::SetContentSource(std::make_shared<HttpContentSource>(server.baseUrl() + "/content"));
  EXPECT_EQ(Size("Default"), 1000);
  DownloadHandle handle = Assets::DownloadDependenciesAsync("Default");
  ASSERT_TRUE(RunUntilDelivered([&] { return handle.IsDone(); }, 200));
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::SUCCEEDED);
  EXPECT_EQ(Size("Default"), 0);

  // A failing server keeps the size of what it did not deliver.
  std::filesystem::remove_all(dir / "cache");
  // The pattern covers every path below /content/, and the emptied cache forces a new fetch.
  // HttpContentSource reports any status other than 200 as an error.
  server.ForceStatus("GET", "/content/.+", 500);
  DownloadHandle failed = Assets::DownloadDependenciesAsync("Making");
  ASSERT_TRUE(RunUntilDelivered([&] { return failed.IsDone(); }, 200));
  EXPECT_EQ(failed.Status(), AsyncOperationStatus::FAILED);
  EXPECT_EQ(Size("Making"), 600);
}

// Parses strings only, so it needs no scratch folder. The URL is kept exactly as written, trailing
// slash included; HttpContentSource strips that slash itself.
TEST(CatalogueContentUrl, IsReadFromTheCatalogueAndOptional) {
  LogCapture log;
  auto named = Catalogue::Parse(R"({"contentUrl": "https://content.example/kivo/", "assets": []})");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->contentUrl(), "https://content.example/kivo/");
  auto none = Catalogue::Parse(R"({"assets": []})");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->contentUrl(), "");
  // A contentUrl of the wrong type does not reject the catalogue: it reads as empty and leaves a
  // log message.
  auto wrong = Catalogue::Parse(R"({"contentUrl": 5, "assets": []})");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->contentUrl(), "");
  EXPECT_TRUE(log.Contains("Catalogue contentUrl is not a text"));
}

}  // namespace
}  // namespace engine::testing
