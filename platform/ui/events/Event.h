// Widget events are the engine's one event type.
#pragma once

#include "platform/core/events/Event.h"
