/*
 * Loads catalogued assets by address and fetches remote files into the cache folder, with the
 * shared state kept in one StoreState. An asynchronous call makes an operation, posts the work to
 * the main thread and returns the operation. For a load, that work finds the entry, checks its
 * kind, downloads the file if it is remote and absent, then reads it and ends the operation.
 * LoadSync follows the same checks at once but throws instead of downloading. A Download takes its
 * files in sequence from the current source, and replacing that source fails the downloads under
 * way.
 */
#include "platform/assets/Assets.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/assets/AssetLoaders.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/HttpContentSource.h"
#include "platform/core/device/Application.h"
#include "platform/core/files/PathInside.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using detail::AssetOperation;

class Download;

struct StoreState {
  std::optional<fs::path> root;
  std::optional<fs::path> cache;
  std::optional<Catalogue> catalogue;
  // Tells a catalogue that was read or set from the empty one kept after a failed read;
  // InitializeAsync reports from it.
  bool catalogueRead = false;
  std::shared_ptr<ContentSource> source;
  // The catalogue's content server, used while no source is set; made on first need.
  std::shared_ptr<ContentSource> catalogueSource;
  // Counts every fetch begun and numbers the temporary files, so two downloads of the same file
  // never share one.
  uint64_t downloads = 0;
  // Downloads still fetching; held here, since a replaced source may drop its pending fetches.
  std::vector<std::shared_ptr<Download>> inFlight;
};

StoreState& Store() {
  static ResetOnLoop<StoreState> state;
  return *state;
}

fs::path DefaultRoot() {
  // Only null is tested, so a variable that is set but empty still decides the root. With
  // KIVO_SOURCE_DIR=/src and no KIVO_ASSETS the root is /src/assets; with neither it is relative
  // to the working directory.
  if (const char* env = std::getenv("KIVO_ASSETS")) return env;
  if (const char* src = std::getenv("KIVO_SOURCE_DIR")) return fs::path(src) / "assets";
  return "assets";
}

// Gives nullopt when the file cannot be opened; an empty file gives an empty string. Binary mode
// keeps the bytes free of newline translation.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

// Reads catalogue.json once; a missing or broken file gives an empty catalogue and one error line.
const Catalogue& TheCatalogue() {
  StoreState& s = Store();
  if (!s.catalogue) {
    fs::path file = Assets::root() / "catalogue.json";
    std::optional<std::string> text = ReadFile(file);
    std::optional<Catalogue> parsed = text ? Catalogue::Parse(*text) : std::nullopt;
    if (!parsed) Log::Error("Asset catalogue not readable: " + file.string());
    // A failed read is stored too, so the file is not tried again until SetRoot clears the
    // catalogue or SetCatalogue replaces it.
    s.catalogue = parsed ? std::move(*parsed) : Catalogue();
    s.catalogueRead = parsed.has_value();
  }
  return *s.catalogue;
}

// The source a download fetches from: the one set (tests, the shell), else the catalogue's content server.
std::shared_ptr<ContentSource> CurrentSource() {
  StoreState& s = Store();
  if (s.source) return s.source;
  const std::string& url = TheCatalogue().contentUrl();
  // Without a URL this stays null, which FetchNext turns into a failed download.
  if (!s.catalogueSource && !url.empty()) s.catalogueSource = std::make_shared<HttpContentSource>(url);
  return s.catalogueSource;
}

// A link in the cache folder is refused like a name that leaves it.
std::optional<fs::path> CachedPath(const CatalogueEntry& e) {
  // With nullopt, IsPresent counts the file as absent, and FetchNext and Complete fail the
  // operation.
  if (!StaysInside(e.file) || PassesALink(Assets::cacheDirectory(), e.file)) return std::nullopt;
  return JoinInside(Assets::cacheDirectory(), e.file);
}

// A local entry counts as present without a look at the disk; if its file is gone, LoadNow reports
// that. For a remote one the existence of a regular file is enough, and its size is not compared.
bool IsPresent(const CatalogueEntry& e) {
  if (!e.remote) return true;
  auto path = CachedPath(e);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

// The remote entries of a label still to download, one per file.
std::vector<const CatalogueEntry*> Missing(std::string_view label) {
  std::vector<const CatalogueEntry*> out;
  // Entries may share a file, and it must be fetched and counted once: two entries on one
  // 5120-byte file add 5120 to the download size, not 10240. The returned pointers lead into the
  // catalogue and last only until it is replaced.
  std::set<std::string> files;
  for (const CatalogueEntry* e : TheCatalogue().WithLabel(label))
    if (e->remote && !IsPresent(*e) && files.insert(e->file).second) out.push_back(e);
  return out;
}

// Fetches files one after another into temporary names; renames them all once every one arrived.
class Download : public std::enable_shared_from_this<Download> {
 public:
  std::shared_ptr<AssetOperation> op;
  // Copies: the catalogue may be replaced (or reset) while a source still delivers.
  std::vector<CatalogueEntry> files;
  std::vector<std::pair<fs::path, fs::path>> arrived;  // temporary, final
  std::string what;                                    // "label 'X'" or "address 'X'"
  // When set, it takes over ending the operation after the files are stored; when empty, Commit
  // succeeds the operation with no object.
  std::function<void()> onSuccess;
  // Catalogue sizes, not bytes received: total covers all files, before the finished ones. With
  // files of 100 and 50 bytes, 30 bytes into the second report 130 of 150.
  int64_t total = 0, before = 0;
  size_t next = 0;

  void Start() {
    for (const auto& e : files) total += e.size;
    op->Report(0, total);
    // Registered before the first fetch, because FetchNext may abandon at once and End then takes
    // the entry out again.
    Store().inFlight.push_back(shared_from_this());
    FetchNext();
  }

  // The source it was fetching from is gone: the files it asked for will not come.
  void SourceReplaced() { Abandon("the content source was replaced"); }

 private:
  // Fetches the file at next, or commits when none is left. The source's completion callback
  // advances next and calls this again, so one file is under way at a time.
  void FetchNext() {
    if (next == files.size()) return Commit();
    const CatalogueEntry* e = &files[next];
    auto final = CachedPath(*e);
    StoreState& s = Store();
    if (!final) return Abandon("the file name " + e->file + " leaves the cache folder");
    std::shared_ptr<ContentSource> source = CurrentSource();
    if (!source) return Abandon("no content source is set");
    std::error_code ec;
    fs::create_directories(final->parent_path(), ec);
    fs::path temp = *final;
    // The temporary file lies beside the final one, for example Sprites.json.download1, so Commit
    // renames within one folder.
    temp += ".download" + std::to_string(++s.downloads);
    // Noted before the fetch starts, so that Abandon also removes a partly written file.
    arrived.emplace_back(temp, *final);
    // The callbacks own the download, so it outlives its removal from the store's list for as long
    // as the source holds them.
    auto self = shared_from_this();
    int64_t size = e->size;
    source->Fetch(
        e->file, temp,
        [self, size](int64_t bytes) {
          // The cap at the catalogue size keeps progress within the total when the file turns out
          // larger than listed.
          if (!self->ended) self->op->Report(self->before + std::min(bytes, size), self->total);
        },
        [self, size, temp](const std::string& error) {
          if (self->ended) {
            // Abandoned meanwhile: whatever arrived is not kept.
            std::error_code ignored;
            fs::remove(temp, ignored);
            return;
          }
          if (!error.empty()) return self->Abandon(error);
          // Adding the listed size rather than the received bytes makes the last report equal the
          // total.
          self->before += size;
          self->op->Report(self->before, self->total);
          ++self->next;
          self->FetchNext();
        });
  }
  void Commit() {
    std::error_code ec;
    for (auto& [temp, final] : arrived) {
      fs::rename(temp, final, ec);
      if (ec) return Abandon("cannot store " + final.string() + ": " + ec.message());
    }
    arrived.clear();
    // Leaves the in-flight list before anyone hears of the success, so a source replaced in
    // response cannot fail this download.
    End();
    if (onSuccess) return onSuccess();
    op->Succeed(nullptr);
  }
  // The first failure decides, and calls after the end do nothing. Temporary files are removed
  // before Fail, including those of files that had arrived completely.
  void Abandon(const std::string& error) {
    if (ended) return;
    End();
    std::error_code ec;
    for (auto& [temp, final] : arrived) fs::remove(temp, ec);
    arrived.clear();
    op->Fail("Failed to download " + what + ": " + error);
  }
  void End() {
    ended = true;
    auto self = shared_from_this();  // the store's entry may be the last owner
    std::erase(Store().inFlight, self);
  }

  // Set once by End. Callbacks that a source delivers later check it, so they neither report
  // progress nor fetch on.
  bool ended = false;
};

void StartDownload(std::shared_ptr<AssetOperation> op, std::vector<const CatalogueEntry*> files, std::string what,
                   std::function<void()> onSuccess) {
  auto d = std::make_shared<Download>();
  d->op = std::move(op);
  // The entries are copied here, so the caller's pointers need to be valid only during this call.
  for (const CatalogueEntry* e : files) d->files.push_back(*e);
  d->what = std::move(what);
  d->onSuccess = std::move(onSuccess);
  d->Start();
}

std::shared_ptr<void> PickSprite(std::shared_ptr<void> atlas, const std::string& sub);

// The sprite is picked out of its atlas before the operation succeeds: awaiters resume inside Succeed
// and read the result there.
void Complete(const std::shared_ptr<AssetOperation>& op, const CatalogueEntry& entry, const std::string& sub,
              const std::string& address, bool atlasSprite) {
  // Whatever loading throws becomes a failure of the operation, since this runs from posted work
  // or a source's callback, where no caller waits for an exception.
  try {
    auto path = entry.remote ? CachedPath(entry) : JoinInside(Assets::root(), entry.file);
    if (!path) throw AssetException("The file of address '" + address + "' lies outside the assets folder");
    std::shared_ptr<void> loaded = Assets::LoadNow(entry, sub, *path);
    op->Succeed(atlasSprite ? PickSprite(std::move(loaded), sub) : std::move(loaded));
  } catch (const std::exception& e) {
    op->Fail(e.what());
  }
}

// Checks the entry's kind against the type asked for; throws naming the address.
bool CheckKind(const CatalogueEntry& entry, const std::string& address, const std::string& sub, std::type_index type) {
  const AssetLoaders::Kind* kind = AssetLoaders::Find(entry.type);
  // A sprite may be asked of an atlas, by its sub-name.
  bool atlasSprite = entry.type == "SpriteAtlas" && type == std::type_index(typeid(Sprite)) && !sub.empty();
  // An entry of kind SpriteAtlas asked for as Sprite with sub-name "star" passes and gives true;
  // without a sub-name it throws. A kind with no registered loader throws as well.
  if (!kind || (kind->type != type && !atlasSprite)) {
    // A type that is no asset kind has no name here, so the message falls back on the type's own
    // name.
    std::string wanted = AssetLoaders::NameOf(type);
    throw AssetException("The asset at address '" + address + "' is a " + entry.type + ", not a " +
                         (wanted.empty() ? std::string(type.name()) : wanted));
  }
  return atlasSprite;
}

// The cast is unchecked and relies on CheckKind having found a SpriteAtlas entry.
std::shared_ptr<void> PickSprite(std::shared_ptr<void> atlas, const std::string& sub) {
  return std::static_pointer_cast<SpriteAtlas>(atlas)->GetSprite(sub);
}

}  // namespace

// Runs entirely within the call. A remote file that is not in the cache throws rather than
// starting a download, and an atlas without the sprite gives null.
std::shared_ptr<void> Assets::LoadSync(std::string_view address, const std::string& sub, std::type_index type) {
  std::string key(address);
  const CatalogueEntry* entry = TheCatalogue().Find(key);
  if (!entry) throw AssetException("No asset at address '" + key + "'");
  bool atlasSprite = CheckKind(*entry, key, sub, type);
  if (!IsPresent(*entry)) throw AssetException("The asset at address '" + key + "' has not been downloaded");
  auto path = entry->remote ? CachedPath(*entry) : JoinInside(root(), entry->file);
  if (!path) throw AssetException("The file of address '" + key + "' lies outside the assets folder");
  std::shared_ptr<void> loaded = LoadNow(*entry, sub, *path);
  return atlasSprite ? PickSprite(loaded, sub) : loaded;
}

bool AssetReference::RuntimeKeyIsValid() const {
  // Only the address is looked up; a sub-object name that its atlas lacks goes unnoticed here.
  return !assetGUID.empty() && TheCatalogue().Find(assetGUID) != nullptr;
}

void Assets::SetRoot(fs::path root) {
  Store().root = std::move(root);
  // Both were derived from the old folder: the next use reads the new catalogue.json and takes the
  // content server from it.
  Store().catalogue.reset();
  Store().catalogueSource.reset();
}
const fs::path& Assets::root() {
  StoreState& s = Store();
  // The default is worked out once and kept, so later changes to the environment have no effect
  // until the store is reset.
  if (!s.root) s.root = DefaultRoot();
  return *s.root;
}
void Assets::SetCacheDirectory(fs::path folder) { Store().cache = std::move(folder); }
fs::path Assets::cacheDirectory() {
  StoreState& s = Store();
  // The default is not stored, so it is worked out anew on each call.
  return s.cache ? *s.cache : fs::path(Application::persistentDataPath()) / "asset_cache";
}
void Assets::SetCatalogue(Catalogue catalogue) {
  Store().catalogue = std::move(catalogue);
  Store().catalogueSource.reset();
  // Lets InitializeAsync succeed although no file was read.
  Store().catalogueRead = true;
}
void Assets::SetContentSource(std::shared_ptr<ContentSource> source) {
  StoreState& s = Store();
  // Setting the same source again must not fail its running downloads.
  if (source == s.source) return;
  // The new source is in place before the old downloads fail, so a download started in response
  // already uses it.
  s.source = std::move(source);
  // Downloads of the old source fail now rather than wait for files that may never arrive.
  std::vector<std::shared_ptr<Download>> stranded = s.inFlight;
  // Walks a copy, because each call erases its download from inFlight.
  for (auto& d : stranded) d->SourceReplaced();
}
const Catalogue* Assets::catalogue() { return &TheCatalogue(); }

DownloadHandle Assets::InitializeAsync() {
  auto op = std::make_shared<AssetOperation>();
  op->key = "initialize";
  // Posted rather than run here, so the caller holds the handle before the operation ends.
  MainThread::Post([op] {
    TheCatalogue();
    if (Store().catalogueRead) {
      op->Succeed(nullptr);
    } else {
      op->Fail("The asset catalogue could not be read from " + (root() / "catalogue.json").string());
    }
  });
  return DownloadHandle(op);
}

// Takes the path as given and does not compare types; callers resolve the path and check the kind
// first.
std::shared_ptr<void> Assets::LoadNow(const CatalogueEntry& entry, const std::string& sub, const fs::path& file) {
  const AssetLoaders::Kind* kind = AssetLoaders::Find(entry.type);
  if (!kind) throw AssetException("Unknown asset type " + entry.type + " at address '" + entry.address + "'");
  std::optional<std::string> bytes = ReadFile(file);
  if (!bytes) throw AssetException("The file of address '" + entry.address + "' is missing: " + file.string());
  try {
    return kind->load(AssetFile{entry.address, sub, file, std::move(*bytes)});
  } catch (const AssetException&) {
    // Passed on unchanged, while other standard exceptions are wrapped below so that their message
    // names the address.
    throw;
  } catch (const std::exception& e) {
    throw AssetException("Cannot load address '" + entry.address + "': " + e.what());
  }
}

std::shared_ptr<AssetOperation> Assets::Load(std::string_view address, std::string sub, std::type_index type) {
  auto op = std::make_shared<AssetOperation>();
  op->key = std::string(address);
  MainThread::Post([op, sub = std::move(sub), type] {
    const std::string& address = op->key;
    const CatalogueEntry* found = TheCatalogue().Find(address);
    if (!found) return op->Fail("No asset at address '" + address + "'");
    // A copy, since the catalogue may be replaced before a download finishes and finish runs.
    CatalogueEntry entry = *found;
    bool atlasSprite = false;
    try {
      atlasSprite = CheckKind(entry, address, sub, type);
    } catch (const std::exception& e) {
      return op->Fail(e.what());
    }
    auto finish = [op, entry, sub, atlasSprite] {
      Complete(op, entry, sub, op->key, atlasSprite);  // none when the atlas lacks the sprite
    };
    if (IsPresent(entry)) return finish();
    // One entry is fetched, and finish then loads it from the cache and ends the same operation.
    StartDownload(op, {found}, "address '" + address + "'", finish);
  });
  return op;
}

Task<int64_t> Assets::GetDownloadSizeAsync(std::string_view label) {
  TaskCompletionSource<int64_t> tcs;
  // The label is copied into the closure because the caller's view may be gone when it runs.
  MainThread::Post([tcs, label = std::string(label)] {
    int64_t size = 0;
    for (const CatalogueEntry* e : Missing(label)) size += e->size;
    tcs.TrySetResult(size);
  });
  return tcs.Task();
}

DownloadHandle Assets::DownloadDependenciesAsync(std::string_view label, bool autoRelease) {
  auto op = std::make_shared<AssetOperation>();
  op->key = std::string(label);
  // Hooked up before the work is posted, so it also covers an operation that ends with nothing to
  // fetch.
  if (autoRelease) op->OnCompleted([op] { op->Release(); });
  MainThread::Post([op] {
    std::vector<const CatalogueEntry*> files = Missing(op->key);
    // A label that no entry carries ends here too, as a success.
    if (files.empty()) return op->Succeed(nullptr);
    StartDownload(op, std::move(files), "label '" + op->key + "'", nullptr);
  });
  return DownloadHandle(op);
}

}  // namespace engine
