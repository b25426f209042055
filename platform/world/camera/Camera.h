// Interim: the camera moved to platform/camera; this name stays until the UI kit includes the new one.
#pragma once

#include "platform/camera/Camera.h"
