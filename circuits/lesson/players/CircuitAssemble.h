// A circuit practice: the data asset (kind "CircuitAssemble") behind one guided circuit-assembly lesson.
// It lists the parts to prepare, the steps in lesson order with their guide texts, pictures and wiring
// tables, and the template of the finished circuit's model, whose root carries the AnimationPlayer.
// The learning course and the kit-content screens hold these assets and hand them to the lesson page;
// at run time the asset is read only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace LearningCourse::Common {

// A reference to an image in the asset store, stored as {"assetGUID", "subObjectName"}.
void AssetReferenceField(engine::FieldVisitor& v, std::string_view name, engine::AssetReference& reference);

// One part to prepare, as the parts popup shows it.
struct Parts {
  std::string name;
  int count = 0;
  engine::AssetReference partImage;

  void Fields(engine::FieldVisitor& v);
};

// One row of a step's wiring table; the texts are shown as stored, the colours are HTML codes.
struct WiringInfo {
  std::string wireText;
  std::string portText;
  bool isWireTextWhite = false;
  bool isPortTextWhite = false;
  std::string wireColorHexCode;
  std::string portColorHexCode;

  void Fields(engine::FieldVisitor& v);
};

struct CircuitStep {
  std::string text;          // localisation key of the guide text
  bool isGuided = false;     // the step shows the guide box
  bool guideGroup = false;   // a guided step that chains into the next guided step
  bool isWiring = false;     // the step shows the wiring table
  std::string triggerAnim;   // not read by the lesson
  std::vector<WiringInfo> wiringInfo;
  engine::AssetReference guideImage;  // an empty sub-object name: the step has no picture

  void Fields(engine::FieldVisitor& v);
};

class CircuitAssemble : public engine::Serializable {
 public:
  int id = 0;
  std::vector<Parts> parts;
  std::vector<CircuitStep> circuitStep;
  std::shared_ptr<engine::Template> model;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace LearningCourse::Common
