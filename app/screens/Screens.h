// The app library's screens and template components, registered wherever this header is included:
// start-up includes it, and so does the kivo shell, so that `open`, `scene` and the learner's road
// reach every screen. A screen family added here adds its controller's header (which registers view,
// controller and model).
#pragma once

#include "app/screens/appstart/Controller_AppStart.h"  // the app-start page
#include "app/screens/download/DownloadPopups.h"       // the two download prompts
#include "app/screens/learning/LearningMain.h"         // the learning hub and the side menu
#include "app/screens/lobby/Controller_LobbyStart.h"   // the lobby

#include "app/popups/Popups.h"  // the common popups: alerts, toast, loading, two-button, progress, media select
