/*
 * Turns scene files into lists of root templates and opens them in place of the current scenes, at
 * once or after an asynchronous load. Both asynchronous scene loads end in one queue, which a
 * handler in the deferred phase drains. The load by address completes its handle after the swap;
 * the built-in one steps along until the caller allows activation. The blocking load passes the
 * queue by and opens directly. Instantiating by address waits for the template, then looks at the
 * parent again.
 */
#include "platform/templates/SceneAssets.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/assets/AssetLoaders.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Resources.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Scene.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/templates/Instantiate.h"

namespace engine {

std::shared_ptr<SceneAsset> SceneAsset::Parse(std::string_view text, std::string fallbackName) {
  nlohmann::ordered_json doc = engine::ParseJson<nlohmann::ordered_json>(text, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("not a scene");
  auto scene = std::make_shared<SceneAsset>();
  // A missing or non-string name gives way to the fallback, the file's stem when the asset loader
  // calls: a nameless Lobby.json opens as "Lobby".
  scene->name = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : fallbackName;
  // Entries that are not objects are skipped. The others are moved out of doc, which is dropped on
  // return, so no subtree is copied.
  if (doc.contains("roots") && doc["roots"].is_array())
    for (auto& root : doc["roots"])
      if (root.is_object())
        scene->roots.push_back(std::make_shared<Template>(std::make_shared<nlohmann::ordered_json>(std::move(root))));
  return scene;
}

Scene* SceneAsset::Open() const {
  return SceneManager::ReplaceScenes(name, [this](Scene&) {
    for (const auto& root : roots) BuildSceneRoot(*root);
  });
}

bool RegisterSceneKind() {
  return AssetLoaders::Register("Scene", typeid(SceneAsset), [](const AssetFile& file) -> std::shared_ptr<void> {
    return SceneAsset::Parse(file.bytes, file.path.stem().string());
  });
}

namespace {

// A Ref to a destroyed parent reads as null, just like no parent at all. hadParent keeps the two
// apart, so an instance whose parent died during the load is refused instead of landing at the top
// level.
Task<GameObject*> InstantiateWhenLoaded(AssetHandle<Template> handle, Ref<Transform> parent, bool hadParent) {
  std::shared_ptr<Template> t = co_await handle.Task();
  if (hadParent && !parent) throw AssetException("The parent was destroyed while its template loaded");
  co_return Instantiate(*t, parent.Get());
}

// A built-in scene entry: the name itself, or "Scenes/" + name.
const CatalogueEntry* BuiltInScene(std::string_view name) {
  const Catalogue* catalogue = Assets::catalogue();
  const CatalogueEntry* e = catalogue->Find(name);
  // "Lobby" is no scene address itself, so the second lookup finds "Scenes/Lobby". The type is
  // tested again below because this lookup may also give null or another kind.
  if (!e || e->type != "Scene") e = catalogue->Find("Scenes/" + std::string(name));
  return e && e->type == "Scene" ? e : nullptr;
}

std::shared_ptr<SceneAsset> LoadBuiltInScene(std::string_view name) {
  const CatalogueEntry* e = BuiltInScene(name);
  if (!e) {
    Log::Error("Scene '" + std::string(name) + "' is not a built-in scene");
    return nullptr;
  }
  try {
    return std::static_pointer_cast<SceneAsset>(Assets::LoadSync(e->address, "", typeid(SceneAsset)));
  } catch (const std::exception& ex) {
    Log::Error(ex.what());
    return nullptr;
  }
}

// Scene swaps of finished loads wait for the deferred step, after this frame's start phase, so the new
// objects awake in this frame and start in the next.
void SwapInDeferredStep(std::function<void()> swap) {
  static ResetOnLoop<std::vector<std::function<void()>>> pending([] {
    Loop::AddPhaseHandler(FramePhase::DEFERRED, phase_order::SCHEDULED_CALLS - 100, [] {
      // The list is emptied before the swaps run, so one queued by a running swap waits for the
      // handler's next run and can't disturb this loop.
      auto due = std::move(*pending);
      pending->clear();
      for (auto& fn : due) Guard(fn, "scene load");
    });
  });
  pending->push_back(std::move(swap));
}

std::string MessageOf(const std::exception_ptr& error, const std::string& address) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "Scene load failed: " + address;
}

// One frame of a held built-in scene load; posts itself again until the scene is in.
void StepSceneLoad(std::shared_ptr<SceneLoadOperation> op, std::shared_ptr<SceneAsset> scene) {
  op->progress = std::max(op->progress, 0.9f);
  if (!op->allowSceneActivation) {
    // The scene is already loaded here; a held load just looks at the flag again on its next step.
    MainThread::Post([op, scene] { StepSceneLoad(op, scene); });
    return;
  }
  SwapInDeferredStep([op, scene] {
    scene->Open();
    op->progress = 1;
    op->isDone = true;
  });
}

}  // namespace

Task<GameObject*> Assets::InstantiateAsync(std::string_view address, Transform* parent) {
  return InstantiateWhenLoaded(LoadAssetAsync<Template>(address), Ref<Transform>(parent), parent != nullptr);
}

AssetHandle<SceneAsset> Assets::LoadSceneAsync(std::string_view address, LoadSceneMode) {
  auto load = Load(address, {}, typeid(SceneAsset));
  // The caller gets an operation of its own, because load finishes before the scene is in. This
  // one stands at 0.9 until the swap has run.
  auto op = std::make_shared<detail::AssetOperation>();
  op->key = std::string(address);
  load->OnCompleted([op, load] {
    if (load->status != AsyncOperationStatus::SUCCEEDED) return op->Fail(MessageOf(load->error, op->key));
    auto scene = std::static_pointer_cast<SceneAsset>(load->result);
    op->percentComplete = 0.9f;
    SwapInDeferredStep([op, scene] {
      Guard([&] { scene->Open(); }, "scene load");
      op->Succeed(scene);
    });
  });
  return AssetHandle<SceneAsset>(op);
}

void Resources::LoadScene(std::string_view name) {
  if (auto scene = LoadBuiltInScene(name)) scene->Open();
}

std::shared_ptr<SceneLoadOperation> Resources::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  // Posted, so the caller holds op and can clear allowSceneActivation before the first step reads
  // it. The name is copied because the view may not outlive this call.
  MainThread::Post([op, name = std::string(name)] {
    auto scene = LoadBuiltInScene(name);
    if (!scene) {
      op->failed = true;
      op->isDone = true;
      return;
    }
    StepSceneLoad(op, scene);
  });
  return op;
}

}  // namespace engine
