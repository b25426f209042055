// The troubleshooting guide's records: the checks of "JsonFiles/CurriculumGuideData" (one problem
// statement and one solution each, with a sprite of the guide atlas) and the learner's question, one
// "curriculumQuestion" document whose fields are the record's members, `id` its own document id.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cloud/Value.h"

namespace Curriculum {

struct CurriculumProblem {
  std::string description;  // localisation key of the statement
  std::string image_name;   // sprite in "Images/Curriculum/CurriculumGuideImages"
};

struct CurriculumSolution {
  std::string description;
  std::string image_name;
};

struct CurriculumGuideData {
  int index = 0;  // not read
  CurriculumProblem problem;
  CurriculumSolution solution;
};

struct CurriculumQuestion {
  std::string id;
  std::string uid;
  std::string curriculumKey;
  std::string unitKey;
  std::string question;  // as typed, possibly empty
  engine::cloud::Timestamp createDate = engine::cloud::Timestamp::Now();
};

void to_json(nlohmann::json& j, const CurriculumProblem& problem);
void from_json(const nlohmann::json& j, CurriculumProblem& problem);
void to_json(nlohmann::json& j, const CurriculumSolution& solution);
void from_json(const nlohmann::json& j, CurriculumSolution& solution);
void from_json(const nlohmann::json& j, CurriculumGuideData& guide);
void to_json(nlohmann::json& j, const CurriculumQuestion& question);
void from_json(const nlohmann::json& j, CurriculumQuestion& question);

// The checks of the guide data text in file order; throws on text that is not the guide file.
std::vector<CurriculumGuideData> ParseGuideData(const std::string& text);

}  // namespace Curriculum
