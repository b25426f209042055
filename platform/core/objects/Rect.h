// The rectangle of UI boxes is the maths rectangle; kept so that object headers read as before.
#pragma once

#include "platform/core/math/Rect.h"
