/*
 * Fills one row of the wiring table through separate setters for texts, colours and corners, which
 * the page calls once on each copy it makes; a widget the template lacks is skipped.
 */
#include "circuits/lesson/page/WiringInfoRow.h"

namespace KIVO {

void WiringInfoRow::Fields(engine::FieldVisitor& v) {
  v.Field("wiringInfo", wiringInfo);
  v.Field("portInfo", portInfo);
  v.Field("portBg", portBg);
  v.Field("img_wire", img_wire);
  v.Field("img_port", img_port);
  v.Field("wiringInfoText", wiringInfoText);
  v.Field("portInfoText", portInfoText);
}

void WiringInfoRow::SetInfoText(const LearningCourse::Common::WiringInfo& info) {
  if (wiringInfoText) {
    wiringInfoText->text = info.wireText;
    // Each text picks its colour by its own flag, so one row can hold a white wire text beside a
    // grey port text.
    wiringInfoText->color = info.isWireTextWhite ? engine::Color::white : TEXT_GREY;
  }
  if (portInfoText) {
    portInfoText->text = info.portText;
    portInfoText->color = info.isPortTextWhite ? engine::Color::white : TEXT_GREY;
  }
}

void WiringInfoRow::SetInfoColor(engine::Color wire, engine::Color port) {
  if (img_wire) img_wire->color = wire;
  if (img_port) img_port->color = port;
}

void WiringInfoRow::SetRadius(const Radii& wire, const Radii& port) {
  if (wiringInfo) wiringInfo->cornerRadii = wire;
  if (portInfo) portInfo->cornerRadii = port;
  if (portBg) portBg->cornerRadii = port;
}

}  // namespace KIVO
