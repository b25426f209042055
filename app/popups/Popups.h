// The common popups, registered wherever this header is included (views, controllers, models and the
// effects their templates use); app/screens/Screens.h includes it for the shell.
#pragma once

#include "app/popups/alert/Alerts.h"
#include "app/popups/loading/LoadingPopups.h"
#include "app/popups/misc/MiscPopups.h"
#include "app/popups/toast/Toast.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
