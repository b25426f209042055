/*
 * Brings a page of the player to life for a test. A template key is turned into an address, the
 * address into a loaded template, and the template into a copy whose frame is bound, stored in
 * page and opened with the record. Failed steps leave a failed expectation and a null frame, so a
 * test must check the result before using it.
 */
#include "curriculum/player/testing/PageHost.h"

#include <nlohmann/json.hpp>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace Curriculum::testing {

void PageHost::SetUp() {
  ScreenWorld::SetUp();
  Start();
}

KIVO::Frame* PageHost::OpenKind(const std::string& templateKey, RecordPtr record) {
  std::optional<std::string> address = TemplateFactory::TemplateAddressOf(templateKey);
  EXPECT_TRUE(address) << templateKey;
  return address ? OpenAddress(*address, std::move(record)) : nullptr;
}

KIVO::Frame* PageHost::OpenAddress(const std::string& address, RecordPtr record) {
  engine::Task<std::shared_ptr<engine::Template>> load =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(address, true);
  // The next line tests completion again, so a wait that ends early gives a null template instead
  // of reading an unfinished result.
  Until([&] { return load.IsCompleted(); });
  std::shared_ptr<engine::Template> original = load.IsCompleted() && !load.IsFaulted() ? load.Result() : nullptr;
  EXPECT_TRUE(original) << address << " " << ::testing::PrintToString(log.Texts());
  if (!original) return nullptr;
  engine::GameObject* canvas = engine::GameObject::Find("MainCanvas");
  engine::GameObject* copy = engine::Instantiate(*original, canvas ? canvas->transform() : nullptr);
  auto* frame = copy ? copy->GetComponent<KIVO::Frame>() : nullptr;
  EXPECT_TRUE(frame) << address;
  if (!frame) return nullptr;
  KIVO::UIManager::Instance()->InitializeFrame(frame);
  page = engine::Ref<KIVO::Frame>(frame);
  OpenPage(frame, std::move(record), [this](bool done) { callbacks.push_back(done); });
  return frame;
}

std::shared_ptr<CurriculumTemplateData> PageHost::Record(const std::string& pageJson) {
  nlohmann::json object = nlohmann::json::parse(pageJson);
  // A text without "template_key" reaches the factory with an empty key; malformed JSON throws in
  // the parse above.
  std::shared_ptr<CurriculumTemplateData> record =
      TemplateDataFactory().CreateTemplateData(object.value("template_key", ""), object);
  EXPECT_TRUE(record) << pageJson;
  return record;
}

}  // namespace Curriculum::testing
