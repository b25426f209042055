/*
 * Advances a Timer, holding its time between zero and the limit.
 */
#include "app/util/Timer.h"

#include <algorithm>

namespace KIVO {

void Timer::Update(float deltaTime) { elapsedTime = std::max(0.0f, std::min(elapsedTime + deltaTime, limitTime)); }

}  // namespace KIVO
