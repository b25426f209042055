/*
 * Advances the run clock and paints the row of lives. While the clock is on, each Update adds the
 * frame's delta and writes the formatted fields into the labels. Showing the life container greys
 * the first icons that Lives finds; hiding it leaves the colours alone.
 */
#include "competition/widgets/VoltiadWidgets.h"

#include <fmt/format.h>

#include "app/ui/palette/KIVOColor.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace Voltiad {

std::vector<std::string> VoltiadTimer::FormatTime(float seconds) {
  // Drops the fraction rather than rounding, and turns negative input into 0.
  const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
  return {fmt::format("{:02d}", s / 3600), fmt::format("{:02d}", (s / 60) % 60), fmt::format("{:02d}", s % 60)};
}

void VoltiadTimer::Update() {
  if (!isActive) return;
  timeRemaining += engine::Time::deltaTime();
  const std::vector<std::string> fields = FormatTime(timeRemaining);
  // Stops at the shorter list and skips empty references, so a clock with fewer labels still runs.
  for (size_t i = 0; i < text_time.size() && i < fields.size(); ++i)
    if (KIVO::Typography* text = text_time[i].Get()) text->text = fields[i];
}

void VoltiadLife::SetLifeColor(engine::Color color) {
  if (img_life) img_life->color = color;
}

std::vector<VoltiadLife*> VoltiadLifeContainer::Lives() const {
  std::vector<VoltiadLife*> lives;
  engine::Transform* row = transform();
  for (int i = 0; i < row->childCount(); ++i) {
    engine::Transform* child = row->GetChild(i);
    if (!child || !child->gameObject()->activeSelf()) continue;
    if (auto* life = child->gameObject()->GetComponent<VoltiadLife>()) lives.push_back(life);
  }
  return lives;
}

void VoltiadLifeContainer::SwitchLifeColor(int n) {
  std::vector<VoltiadLife*> lives = Lives();
  // A negative n greys nothing, and an n beyond the row stops at its last life.
  for (int i = 0; i < n && i < static_cast<int>(lives.size()); ++i) lives[static_cast<size_t>(i)]->SetLifeColor(KIVO::KIVOColor::gray_200());
}

void VoltiadLifeContainer::SetLifeContainerIsActive(bool state, int attempts) {
  gameObject()->SetActive(state);
  if (state) SwitchLifeColor(attempts);
}

}  // namespace Voltiad
