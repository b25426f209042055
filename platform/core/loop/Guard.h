// Runs a callback so that what it throws is logged and the caller goes on: every listener, phase
// handler and completion the engine calls runs inside it. Kept apart from Loop.h because nearly every
// unit raises events and needs only this.
#pragma once

#include <functional>

namespace engine {

void Guard(const std::function<void()>& fn, const char* context);

}  // namespace engine
