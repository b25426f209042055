/*
 * Models a moisture gauge whose level is held in the fill of its image. Physics steps gather in a
 * timer that lowers the fill once a second, a click listener set up in Awake raises it, and
 * GetValue scales whatever fill is there. With no image set, drying and watering do nothing and
 * the reading is 0.
 */
#include "board/inputs/sources/SoilMoistureSource.h"

#include <algorithm>

#include "platform/core/loop/Time.h"
#include "platform/templates/Methods.h"

KIVO_METHOD(SoilMoistureSource, FillSoilMoisture);
KIVO_METHOD(SoilMoistureSource, SendEventLog);

namespace {
// Step times are whole microseconds; this keeps fifty 0.02 s steps a full second in float.
constexpr float STEP_TOLERANCE = 1e-6f;
}  // namespace

float SoilMoistureSource::GetValue() {
  if (!img_soilMoisture) return 0;
  return std::clamp((img_soilMoisture->fillAmount() - VARIATION_VALUE) / 0.95f, 0.0f, 1.0f) * 1023;
}

void SoilMoistureSource::FillSoilMoisture() {
  if (img_soilMoisture) img_soilMoisture->SetFillAmount(img_soilMoisture->fillAmount() + VARIATION_VALUE);
}

void SoilMoistureSource::SendEventLog() { LogInputDevice("soilMoisture"); }

void SoilMoistureSource::Awake() {
  if (!btn_wateringCan) return;
  engine::Ref<SoilMoistureSource> self(this);
  btn_wateringCan->onClick.AddListener([self] {
    if (self) self->FillSoilMoisture();
  });
}

void SoilMoistureSource::FixedUpdate() {
  timer += engine::Time::fixedDeltaTime();
  if (timer + STEP_TOLERANCE < 1) return;
  timer = 0;
  if (!img_soilMoisture) return;
  // A fill of 0.07 would fall to 0.02 and is held at 0.05, the fill GetValue reads as 0.
  img_soilMoisture->SetFillAmount(std::max(img_soilMoisture->fillAmount() - VARIATION_VALUE, VARIATION_VALUE));
}

void SoilMoistureSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("img_soilMoisture", img_soilMoisture);
  v.Field("btn_wateringCan", btn_wateringCan);
}
