/*
 * Latches the end of a step and projects a model onto a screen-relative point. EndStep sets isEnd
 * at once and leaves the notice to EndAfter, which looks up OnEnd only when the wait is over, so a
 * callback assigned in between is still called. Placement uses no step state: it reads the screen
 * size and main camera once per call, so a later resize needs another call.
 */
#include "makerspace/steps/base/MakingContentStep.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

namespace {
constexpr float REFERENCE_WIDTH = 1920;
}

void MakingContentStep::Initialize() { onStepStart.Invoke(); }

void MakingContentStep::EndStep(int delay) {
  if (isEnd) return;
  isEnd = true;
  EndAfter(std::max(delay, 0)).Forget();
}

engine::Task<> MakingContentStep::EndAfter(int delay) {
  // The step may be destroyed during the wait, so it is looked up again through the Ref instead of
  // using this.
  engine::Ref<MakingContentStep> self = this;
  // Even at 0 the wait takes a frame, so the screen never hears of the end inside EndStep.
  co_await engine::Delay(delay);
  if (MakingContentStep* step = self.Get(); step && step->OnEnd) step->OnEnd();
}

void MakingContentStep::Fields(engine::FieldVisitor& v) {
  v.Field("isEnd", isEnd);
  v.Field("shouldFadeIn", shouldFadeIn);
  v.Field("shouldFadeOut", shouldFadeOut);
  v.Field("shouldPlayVFX", shouldPlayVFX);
  v.Field("onStepStart", onStepStart);
  v.Field("stepIndex", stepIndex);
  v.Field("stepTitle", stepTitle);
}

void SetPositionWithCam(engine::Transform* model, engine::Vector2 fractions, float offsetY, float depth) {
  engine::Camera* camera = engine::Camera::main();
  if (!model || !camera) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const float x = fractions.x * width;
  // With fractions.y 0.5, offsetY -0.2 and height 720 this gives 0.8 × 0.5 × 720 = 288; a depth of
  // 13 at width 1280 becomes about 8.67.
  const float y = (1 + offsetY) * fractions.y * height;
  model->SetPosition(camera->ScreenToWorldPoint(x, y, depth * width / REFERENCE_WIDTH));
}

}  // namespace KIVO
