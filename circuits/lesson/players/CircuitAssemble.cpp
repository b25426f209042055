/*
 * Maps the practice asset to its stored form by passing each member to a visitor under its field
 * name. CircuitAssemble hands over its parts and steps, whose own Fields functions describe the
 * nested data. The quoted names are the storage keys, so renaming one breaks the match with
 * existing assets.
 */
#include "circuits/lesson/players/CircuitAssemble.h"

namespace LearningCourse::Common {

void AssetReferenceField(engine::FieldVisitor& v, std::string_view name, engine::AssetReference& reference) {
  // Leave is called only after a successful Enter, which keeps the visitor's nesting balanced;
  // when Enter fails, the reference stays unchanged.
  if (!v.Enter(name)) return;
  v.Field("assetGUID", reference.assetGUID);
  v.Field("subObjectName", reference.subObjectName);
  v.Leave();
}

void Parts::Fields(engine::FieldVisitor& v) {
  v.Field("name", name);
  v.Field("count", count);
  AssetReferenceField(v, "partImage", partImage);
}

void WiringInfo::Fields(engine::FieldVisitor& v) {
  v.Field("wireText", wireText);
  v.Field("portText", portText);
  v.Field("isWireTextWhite", isWireTextWhite);
  v.Field("isPortTextWhite", isPortTextWhite);
  v.Field("wireColorHexCode", wireColorHexCode);
  v.Field("portColorHexCode", portColorHexCode);
}

void CircuitStep::Fields(engine::FieldVisitor& v) {
  v.Field("text", text);
  v.Field("isGuided", isGuided);
  v.Field("guideGroup", guideGroup);
  v.Field("isWiring", isWiring);
  v.Field("triggerAnim", triggerAnim);
  v.Field("wiringInfo", wiringInfo);
  AssetReferenceField(v, "guideImage", guideImage);
}

void CircuitAssemble::Fields(engine::FieldVisitor& v) {
  v.Field("id", id);
  v.Field("parts", parts);
  v.Field("circuitStep", circuitStep);
  v.Field("model", model);
}

}  // namespace LearningCourse::Common
