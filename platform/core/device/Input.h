// Interim: the input moved to platform/ui/events; this name stays until the UI kit includes the new one.
#pragma once

#include "platform/ui/events/Input.h"
