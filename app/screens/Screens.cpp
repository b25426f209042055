// Every app library screen and template component: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterAppComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
#include "app/screens/Screens.h"

#include "app/screens/appstart/Controller_AppStart.h"  // the app-start page
#include "app/screens/download/DownloadPopups.h"       // the two download prompts
#include "app/screens/learning/LearningMain.h"         // the learning hub and the side menu
#include "app/screens/lobby/Controller_LobbyStart.h"   // the lobby
#include "app/popups/Popups.h"
#include "app/ui/kit/Kit.h"  // the common popups: alerts, toast, loading, two-button, progress, media select

namespace KIVO {

void RegisterAppComponents() {}

}  // namespace KIVO
