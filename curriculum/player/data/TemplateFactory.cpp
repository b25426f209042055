/*
 * Maps a page kind's key to the address of its sub-page template and starts the load of that
 * template.
 */
#include "curriculum/player/data/TemplateFactory.h"

#include "app/resources/ResourceManager.h"

namespace Curriculum {
namespace {

struct TemplateName {
  std::string_view key;
  std::string_view name;
};

// Holds the same ten keys as KINDS in CurriculumTemplateData.cpp; the row order has no effect,
// since lookup compares whole keys.
constexpr TemplateName TEMPLATES[] = {
    {"indicator", "SubPage_IndicatorTemplate"},
    {"learning_note", "SubPage_LearningNoteTemplate"},
    {"circuit", "SubPage_CircuitTemplate"},
    {"image_only", "SubPage_ImageOnlyTemplate"},
    {"quiz", "SubPage_QuizTemplate"},
    {"block_coding", "SubPage_BlockCodingTemplate"},
    {"block_coding_mission", "SubPage_BlockCodingMissionTemplate"},
    {"unit_title", "SubPage_UnitTitleTemplate"},
    {"image_and_text", "SubPage_ImageAndTextTemplate"},
    {"remote_controller", "SubPage_RemoteControllerTemplate"},
};

constexpr std::string_view FOLDER = "Assets/Prefabs/Frames/";
constexpr std::string_view EXTENSION = ".prefab";

}  // namespace

// Joins folder, name and extension: "quiz" gives
// "Assets/Prefabs/Frames/SubPage_QuizTemplate.prefab".
std::optional<std::string> TemplateFactory::TemplateAddressOf(std::string_view templateKey) {
  for (const TemplateName& entry : TEMPLATES)
    if (entry.key == templateKey) return std::string(FOLDER) + std::string(entry.name) + std::string(EXTENSION);
  return std::nullopt;
}

std::optional<engine::Task<std::shared_ptr<engine::Template>>> TemplateFactory::LoadTemplate(
    std::string_view templateKey) {
  std::optional<std::string> address = TemplateAddressOf(templateKey);
  // Returning before the resource manager is asked means an unknown key starts no load and leaves
  // the cache as it was.
  if (!address) return std::nullopt;
  return KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(std::move(*address), true);
}

}  // namespace Curriculum
