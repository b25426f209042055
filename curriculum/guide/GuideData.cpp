#include "curriculum/guide/GuideData.h"

#include <stdexcept>

#include "platform/core/text/JsonDepth.h"

namespace Curriculum {

void to_json(nlohmann::json& j, const CurriculumProblem& problem) {
  j = {{"description", problem.description}, {"image_name", problem.image_name}};
}

void from_json(const nlohmann::json& j, CurriculumProblem& problem) {
  problem.description = j.at("description").get<std::string>();
  problem.image_name = j.at("image_name").get<std::string>();
}

void to_json(nlohmann::json& j, const CurriculumSolution& solution) {
  j = {{"description", solution.description}, {"image_name", solution.image_name}};
}

void from_json(const nlohmann::json& j, CurriculumSolution& solution) {
  solution.description = j.at("description").get<std::string>();
  solution.image_name = j.at("image_name").get<std::string>();
}

void from_json(const nlohmann::json& j, CurriculumGuideData& guide) {
  guide.index = j.value("index", 0);
  guide.problem = j.at("problem").get<CurriculumProblem>();
  guide.solution = j.at("solution").get<CurriculumSolution>();
}

void to_json(nlohmann::json& j, const CurriculumQuestion& question) {
  j = {{"id", question.id},
       {"uid", question.uid},
       {"curriculumKey", question.curriculumKey},
       {"unitKey", question.unitKey},
       {"question", question.question},
       {"createDate", question.createDate}};
}

void from_json(const nlohmann::json& j, CurriculumQuestion& question) {
  question.id = j.value("id", "");
  question.uid = j.value("uid", "");
  question.curriculumKey = j.value("curriculumKey", "");
  question.unitKey = j.value("unitKey", "");
  question.question = j.value("question", "");
  if (j.contains("createDate")) question.createDate = j["createDate"].get<engine::cloud::Timestamp>();
}

std::vector<CurriculumGuideData> ParseGuideData(const std::string& text) {
  const nlohmann::json doc = engine::ParseJson<nlohmann::json>(text);
  if (!doc.is_object() || !doc.contains("CurriculumGuideData") || !doc["CurriculumGuideData"].is_array())
    throw std::runtime_error("The guide data has no \"CurriculumGuideData\" array");
  return doc["CurriculumGuideData"].get<std::vector<CurriculumGuideData>>();
}

}  // namespace Curriculum
