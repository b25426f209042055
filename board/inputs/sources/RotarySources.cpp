/*
 * Reads a knob and a tilt control from the angle of an ImageRotater. Values come from the rotation
 * actually applied, while the tilt label follows the rotation requested by the drag.
 * StartWithDefaultValue has to run before Reset or SetText, since it fills the two label texts
 * they show.
 */
#include "board/inputs/sources/RotarySources.h"

#include "platform/device/i18n/Localization.h"
#include "platform/templates/Methods.h"

KIVO_METHOD(KnobSource, SendEventLog);
KIVO_METHOD(TiltSource, SendEventLog);

// A knob a quarter of the way along its arc reads 1023 * 0.75 = 767.25 at the default scale.
float KnobSource::GetValue() { return rotater ? scale * (1 - rotater->GetNormalizedValue()) : 0; }

void KnobSource::Reset() {
  if (rotater) rotater->ResetAngle();
}

void KnobSource::SendEventLog() { LogInputDevice("potentiometer"); }

void KnobSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("rotater", rotater);
  v.Field("scale", scale);
}

float TiltSource::GetValue() { return rotater && IsTilted(rotater->GetRotation()) ? 1 : 0; }

void TiltSource::Reset() {
  if (rotater) rotater->ResetAngle();
  if (txt_value) txt_value->text = notTilted;
}

void TiltSource::StartWithDefaultValue() {
  if (rotater && txt_value && !labelListener_) {
    engine::Ref<TiltSource> self(this);
    labelListener_ = rotater->onAngleChanged.AddListener([self](engine::Quaternion angle) {
      if (self) self->SetText(angle);
    });
  }
  tilted = engine::Localization::GetTranslation("text_tilted") + "(1)";
  notTilted = engine::Localization::GetTranslation("text_notTilted") + "(0)";
}

void TiltSource::SetText(engine::Quaternion angle) {
  // IsTilted expects degrees from 0 up to 360, hence the normalising: -90 becomes 270, which
  // counts as tilted.
  if (txt_value) txt_value->text = IsTilted(NormalizedDegrees(angle.eulerAngles().z)) ? tilted : notTilted;
}

void TiltSource::SendEventLog() { LogInputDevice("tiltSensor"); }

void TiltSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("rotater", rotater);
  v.Field("txt_value", txt_value);
}
