// Loads by address: asynchronous completion, kinds, extensions, atlases and refused paths.
#include "platform/assets/AssetTypes.h"
#include "platform/assets/tests/AssetsTestSupport.h"
#include "platform/device/render/Material.h"

namespace engine::testing {
namespace {

using AssetLoads = AssetStoreTest;

// Rethrowing is the only portable way to read the text of an exception_ptr. A null pointer gives
// an empty string, so a load that unexpectedly succeeded shows up as a message mismatch.
std::string Message(std::exception_ptr e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  }
  return {};
}

// Adds a catalogue with one entry per situation under test: plain text, addresses with and without
// extensions, an atlas, a material, a font and a file that does not parse.
class AssetLoadsWithCatalogue : public AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    // The last entry has no address. It is there to show that one unusable entry does not keep the
    // others from loading.
    Write("assets/catalogue.json", R"({"assets": [
      {"address": "Data/Common/LanguagePack", "type": "TextAsset", "file": "Data/LanguagePack.csv"},
      {"address": "Frames/Popup_Toast.prefab", "type": "TextAsset", "file": "Frames/Toast.txt"},
      {"address": "Global/asset_urlList", "type": "TextAsset", "file": "Global/urls.asset"},
      {"address": "Atlas/Parts.spriteatlas", "type": "SpriteAtlas", "file": "Atlas/Parts.json"},
      {"address": "Materials/Glow", "type": "Material", "file": "Materials/Glow.json"},
      {"address": "Escape", "type": "TextAsset", "file": "../../outside.txt"},
      {"address": "Broken", "type": "Material", "file": "Materials/Broken.json"},
      {"address": "Fonts/Pretendard", "type": "FontAsset", "file": "Fonts/Pretendard.json"},
      {"type": "TextAsset"}
    ]})");
    Write("assets/Data/LanguagePack.csv", "Key,English\nhello,Hello\n");
    Write("assets/Frames/Toast.txt", "toast");
    Write("assets/Global/urls.asset", "urls");
    Write("assets/Atlas/Parts.json",
          R"({"sprites": [{"name": "led", "rect": [0, 0, 16, 16]}, {"name": "servo", "rect": [16, 0, 32, 16]}]})");
    Write("assets/Materials/Glow.json", R"({"colors": {"_Color": "#FF0000"}, "floats": {"_Glow": 0.5}})");
    Write("assets/Materials/Broken.json", "{not json");
    Write("assets/Fonts/Pretendard.json", "{}");
    Write("outside.txt", "secret");
  }
};

// Follows one handle through its whole life: pending, completed, read both directly and through
// its task, then released.
TEST_F(AssetLoadsWithCatalogue, CompletesOnALaterFrame) {
  auto handle = Assets::LoadAssetAsync<TextAsset>("Data/Common/LanguagePack");
  // Even a small local file must not complete inside the call, so that callers can still attach a
  // Completed callback, as is done below.
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::NONE);
  bool completed = false;
  handle.Completed([&] { completed = true; });
  Loop::Tick(0.016);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::SUCCEEDED);
  EXPECT_EQ(handle.Result()->text, "Key,English\nhello,Hello\n");
  EXPECT_EQ(handle.Task().Result()->name, "LanguagePack");
  handle.Release();
  // Releasing gives up the asset, so the handle reads as null although the load had succeeded.
  EXPECT_EQ(handle.Result(), nullptr);
}

// Three ways to fail: an asset of another kind, an unknown address and a file that is not valid
// JSON. Each message must name the address so that a log line is enough to find the entry.
TEST_F(AssetLoadsWithCatalogue, WrongKindOrMissingAddressFailsNamingIt) {
  struct Case {
    std::function<std::exception_ptr()> load;
    std::string message;
  };
  std::vector<std::pair<std::string, std::exception_ptr>> results;
  auto wrongKind = Assets::LoadAssetAsync<Sprite>("Global/asset_urlList");
  auto missing = Assets::LoadAssetAsync<TextAsset>("Global/asset_nothing");
  auto broken = Assets::LoadAssetAsync<Material>("Broken");
  Loop::Tick(0.016);
  EXPECT_EQ(wrongKind.Status(), AsyncOperationStatus::FAILED);
  EXPECT_EQ(Message(wrongKind.Exception()), "The asset at address 'Global/asset_urlList' is a TextAsset, not a Sprite");
  EXPECT_EQ(Message(missing.Exception()), "No asset at address 'Global/asset_nothing'");
  // Only the quoted address is checked here, so the wording of the parse error is free to change.
  EXPECT_NE(Message(broken.Exception()).find("'Broken'"), std::string::npos);
  EXPECT_EQ(wrongKind.Result(), nullptr);
  // The two ways of reading a failed load differ: Result() on the handle gives null, while
  // Result() on its task throws.
  EXPECT_THROW(wrongKind.Task().Result(), AssetException);
}

// Extensions are optional on both sides. "Frames/Popup_Toast" finds an entry stored with
// ".prefab", and "Global/asset_urlList.asset" finds one stored without any extension.
TEST_F(AssetLoadsWithCatalogue, AddressesMatchWithOrWithoutExtension) {
  for (const char* address : {"Frames/Popup_Toast.prefab", "Frames/Popup_Toast", "Global/asset_urlList.asset",
                              "Atlas/Parts", "Atlas/Parts.spriteatlas"}) {
    SCOPED_TRACE(address);
    const CatalogueEntry* e = Assets::catalogue()->Find(address);
    // An ASSERT stops at the first address that is not found, and SCOPED_TRACE above names it in
    // the output.
    ASSERT_NE(e, nullptr);
  }
  EXPECT_EQ(Assets::catalogue()->Find("frames/popup_toast"), nullptr);  // case-sensitive
  auto handle = Assets::LoadAssetAsync<TextAsset>("Frames/Popup_Toast");
  Loop::Tick(0.016);
  EXPECT_EQ(handle.Result()->text, "toast");
}

TEST_F(AssetLoadsWithCatalogue, AtlasGivesSpritesByNameAndNoneForAMissingOne) {
  auto atlas = Assets::LoadAssetAsync<SpriteAtlas>("Atlas/Parts");
  // The second field of the reference picks a sprite inside the atlas, so a Sprite can be loaded
  // from an entry whose own type is SpriteAtlas.
  auto servo = Assets::LoadAssetAsync<Sprite>(AssetReference{"Atlas/Parts", "servo"});
  auto none = Assets::LoadAssetAsync<Sprite>(AssetReference{"Atlas/Parts", "motor"});
  Loop::Tick(0.016);
  ASSERT_NE(atlas.Result(), nullptr);
  EXPECT_EQ(atlas.Result()->GetSprite("led")->rect.width, 16);
  EXPECT_EQ(atlas.Result()->GetSprite("motor"), nullptr);
  // An x of 16 identifies "servo", since "led" starts at 0.
  EXPECT_EQ(servo.Result()->rect.x, 16);
  // A sprite name missing from the atlas is not a failure: the load succeeds with a null result.
  // Callers must therefore check the result as well as the status.
  EXPECT_EQ(none.Status(), AsyncOperationStatus::SUCCEEDED);
  EXPECT_EQ(none.Result(), nullptr);
  // Validity depends on the address being in the catalogue; an empty sprite name is fine.
  EXPECT_TRUE((AssetReference{"Atlas/Parts", ""}.RuntimeKeyIsValid()));
  EXPECT_FALSE((AssetReference{"Atlas/Nope", ""}.RuntimeKeyIsValid()));
  EXPECT_FALSE(AssetReference{}.RuntimeKeyIsValid());
}

// An awaiter resumes as the load ends, so it must already read the sprite, not the atlas it came from.
TEST_F(AssetLoadsWithCatalogue, AnAwaiterOfAnAtlasSpriteReceivesTheSprite) {
  std::shared_ptr<Sprite> seen;
  // The handle and the output pointer are parameters rather than captures. A coroutine copies its
  // parameters into its own frame, whereas captures would die with this temporary lambda before
  // the load ends.
  auto wait = [](AssetHandle<Sprite> handle, std::shared_ptr<Sprite>* out) -> Task<> {
    *out = co_await handle.Task();
  }(Assets::LoadAssetAsync<Sprite>(AssetReference{"Atlas/Parts", "servo"}), &seen);
  Loop::Tick(0.016);
  ASSERT_TRUE(wait.IsCompleted());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->name, "servo");
  EXPECT_EQ(seen->rect.x, 16);
}

// Materials can be changed by whoever loads them, so two loads of one address must not share an
// object.
TEST_F(AssetLoadsWithCatalogue, EachMaterialLoadIsItsOwnInstance) {
  auto a = Assets::LoadAssetAsync<Material>("Materials/Glow");
  auto b = Assets::LoadAssetAsync<Material>("Materials/Glow");
  Loop::Tick(0.016);
  ASSERT_NE(a.Result(), nullptr);
  EXPECT_TRUE(a.Result()->color() == Color::red);
  EXPECT_FLOAT_EQ(a.Result()->GetFloat("_Glow"), 0.5f);
  a.Result()->SetColor(Color::blue);
  // Had both handles shared one material, this would read the blue set through the other handle.
  EXPECT_TRUE(b.Result()->color() == Color::red);
}

// A font file holding an empty object still gives a usable font, with a material on the default
// text shader.
TEST_F(AssetLoadsWithCatalogue, FontsLoadWithTheirOwnMaterial) {
  auto font = Assets::LoadAssetAsync<FontAsset>("Fonts/Pretendard");
  Loop::Tick(0.016);
  ASSERT_NE(font.Result(), nullptr);
  EXPECT_EQ(font.Result()->name, "Pretendard");
  ASSERT_NE(font.Result()->material, nullptr);
  EXPECT_EQ(font.Result()->material->shaderName, "Text/Default");  // the file names no shader
}

TEST_F(AssetLoadsWithCatalogue, FilesOutsideTheAssetsFolderAreRefused) {
  auto handle = Assets::LoadAssetAsync<TextAsset>("Escape");
  Loop::Tick(0.016);
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::FAILED);
  EXPECT_EQ(handle.Result(), nullptr);
}

// Uses the plain fixture, whose assets folder is empty, so there is no catalogue file to read.
TEST_F(AssetLoads, MissingCatalogueLogsOnceAndFailsInitialize) {
  // The capture has to exist before the first call into Assets, or an error logged during that
  // call would be missed.
  LogCapture log;
  auto init = Assets::InitializeAsync();
  auto load = Assets::LoadAssetAsync<TextAsset>("Anything");
  Loop::Tick(0.016);
  EXPECT_EQ(init.Status(), AsyncOperationStatus::FAILED);
  EXPECT_EQ(load.Status(), AsyncOperationStatus::FAILED);
  // Two operations fail here for the same reason, yet the error is logged once rather than once
  // per operation.
  EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
}

}  // namespace
}  // namespace engine::testing
