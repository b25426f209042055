// The records of example projects and of a learner's own block projects. Cloud documents
// (ExampleProject, RavurPackProject) map to fields by property name, `id` included; ExampleProjectContent
// and Instruction read from JSON by member name (a missing member keeps its default, a member of
// another kind fails the read).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cloud/Value.h"

namespace Curriculum {

struct Instruction {
  std::string type;  // "h", "b", "i", "l" or "m"
  std::string content;
};

struct ExampleProject {
  std::string id, title, uid, userName, code, xml, creatorId, thumbnail, description;
  engine::cloud::Timestamp updateDate = engine::cloud::Timestamp::Now();
  engine::cloud::Timestamp createDate = updateDate;
  int32_t downloadCount = 0;
  std::vector<std::string> likeList;
};

struct ExampleProjectContent {
  std::string id, title;
  std::string ImageUrl;    // its last "/"-separated segment names the main picture
  std::string circuitUrl;  // its last segment names the circuit picture; empty without a circuit
  std::string level, tag;  // not read by the app
  std::vector<Instruction> instructions;
  ExampleProject exampleProject;

  // The record of a JSON text; none (logged) when it is not one.
  static std::optional<ExampleProjectContent> FromJson(std::string_view text);
};

// A learner's own project, handed to the Arduino project editor.
struct CustomProject {
  std::string id, title, uid, userName, code, xml, creatorId, thumbnail, description;
  engine::cloud::Timestamp updateDate = engine::cloud::Timestamp::Now();
  engine::cloud::Timestamp createDate = updateDate;
  bool isShared = false;
  bool isLiked = false;
  int32_t downloadCount = 0;
  int32_t likeCount = 0;
};

struct RavurPackProject {
  std::string id, uid, code, xml, toolbox;
  engine::cloud::Timestamp updateDate = engine::cloud::Timestamp::Now();
  engine::cloud::Timestamp createDate = updateDate;
};

struct Player {
  std::string id, email, name, thumbnailUrl;
};

// The last "/"-separated segment of a picture path: the sprite's name (the whole text without "/").
std::string SpriteNameOf(std::string_view path);

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Instruction, type, content)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ExampleProject, id, title, uid, userName, code, xml, creatorId,
                                                thumbnail, description, updateDate, createDate, downloadCount,
                                                likeList)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ExampleProjectContent, id, title, ImageUrl, circuitUrl, level, tag,
                                                instructions, exampleProject)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CustomProject, id, title, uid, userName, code, xml, creatorId,
                                                thumbnail, description, updateDate, createDate, isShared, isLiked,
                                                downloadCount, likeCount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RavurPackProject, id, uid, code, xml, toolbox, updateDate, createDate)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Player, id, email, name, thumbnailUrl)

}  // namespace Curriculum
