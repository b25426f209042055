// The common popups (views, controllers, models and the effects their templates use), registered in
// app/screens/Screens.cpp.
#pragma once

#include "app/popups/alert/Alerts.h"
#include "app/popups/loading/LoadingPopups.h"
#include "app/popups/misc/MiscPopups.h"
#include "app/popups/toast/Toast.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
