// The page records of a curriculum unit: one JSON page object of the unit data file becomes one record
// of its page kind, chosen by the exact "template_key". A record is built only from a complete page
// object; a member of the wrong JSON type counts as missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Curriculum {

class CurriculumTemplateData {
 public:
  virtual ~CurriculumTemplateData() = default;

  std::string curriculumKey;  // set by the unit player from its second page argument
  std::string unitKey;        // set by the unit player from its first page argument
  std::string templateKey;    // set by the factory to the "template_key" value
};

class UnitTitleTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<UnitTitleTemplateData> Read(const nlohmann::json& page);
  std::string path;    // address of the title picture
  std::string title;   // localisation key of the unit title
  std::string source;  // localisation key of its source line
};

class ImageOnlyTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<ImageOnlyTemplateData> Read(const nlohmann::json& page);
  std::string path;
};

class ImageAndTextTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<ImageAndTextTemplateData> Read(const nlohmann::json& page);
  std::string path;
  std::string title;
  std::string content;
};

class IndicatorTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<IndicatorTemplateData> Read(const nlohmann::json& page);
  std::string title;     // section name, also the menu label
  std::string content;   // section description
  std::string menuIcon;  // sprite name in the menu atlas
};

class CircuitTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<CircuitTemplateData> Read(const nlohmann::json& page);
  std::string path;  // address of the circuit template ("circuit_path")
};

class BlockCodingTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<BlockCodingTemplateData> Read(const nlohmann::json& page);
  std::string toolbox;
  std::string circuitPath;
  std::string projectKey;
};

// One slide per explanation; a slide past the end of `paths` cannot happen (paths ≥ explains).
class BlockCodingMissionTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<BlockCodingMissionTemplateData> Read(const nlohmann::json& page);
  std::vector<std::string> explains;
  std::vector<std::string> paths;
};

// The three arrays are indexed together by question number and are of one length, one at least.
class QuizTemplateData final : public CurriculumTemplateData {
 public:
  static std::shared_ptr<QuizTemplateData> Read(const nlohmann::json& page);
  std::vector<std::string> questions;
  std::vector<int32_t> answers;  // 1 = O, 0 = X
  std::vector<std::string> explains;
};

class LearningNoteTemplateData final : public CurriculumTemplateData {};

class RemoteControllerTemplateData final : public CurriculumTemplateData {};

// Turns a page object into the record of its kind.
class ITemplateDataFactory {
 public:
  virtual ~ITemplateDataFactory() = default;
  // The record of the key's class with `templateKey` set; none for an unrecognised key or an
  // incomplete page object.
  virtual std::shared_ptr<CurriculumTemplateData> CreateTemplateData(std::string_view templateKey,
                                                                     const nlohmann::json& page) const = 0;
};

class TemplateDataFactory final : public ITemplateDataFactory {
 public:
  std::shared_ptr<CurriculumTemplateData> CreateTemplateData(std::string_view templateKey,
                                                             const nlohmann::json& page) const override;
};

// The records of a unit data file's text, in page order: none when the text is not a unit file or any
// page fails to build (the unit cannot be played then); the failing page is logged.
std::vector<std::shared_ptr<CurriculumTemplateData>> ReadUnitData(std::string_view text,
                                                                  const ITemplateDataFactory& factory);

}  // namespace Curriculum
