// Every competition screen that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterCompetitionComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "competition/CompetitionScreens.h"

#include "competition/api/CompetitionModels.h"
#include "competition/certificate/VoltiadCertification.h"
#include "competition/hub/VoltiadHub.h"
#include "competition/hub/VoltiadMatchCard.h"
#include "competition/map/FC1Map.h"
#include "competition/map/TaskCard.h"
#include "competition/map/VoltiadControllers.h"
#include "competition/map/VoltiadMatchAssets.h"
#include "competition/map/VoltiadTaskBase.h"
#include "competition/match/VoltiadMatchPage.h"
#include "competition/play/VoltiadSimulation.h"
#include "competition/play/VoltiadSimulationHelp.h"
#include "competition/ranking/VoltiadRankingBoard.h"
#include "competition/registration/VoltiadUserInfo.h"
#include "competition/widgets/VoltiadWidgets.h"
#include "board/BoardComponents.h"
#include "games/GamesComponents.h"
#include "device/DeviceScreens.h"

namespace KIVO {

void RegisterCompetitionComponents() {
  RegisterBoardComponents();
  RegisterGamesComponents();
  RegisterDeviceComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace Voltiad {
KIVO_COMPONENT(Model_VoltiadMain);
KIVO_COMPONENT(Model_VoltiadContent);
KIVO_COMPONENT(Model_VoltiadMatch);
KIVO_COMPONENT(Model_VoltiadSimulation);
KIVO_COMPONENT(Model_VoltiadRankingBoard);
KIVO_COMPONENT(Model_VoltiadCertification);
KIVO_COMPONENT(Model_VoltiadUserInfo);
KIVO_COMPONENT(Page_VoltiadCertification);
KIVO_COMPONENT(Controller_VoltiadCertification);
KIVO_COMPONENT(Page_VoltiadCertificateInfo);
KIVO_COMPONENT(Controller_VoltiadCertificateInfo);
KIVO_COMPONENT(Page_VoltiadMain);
KIVO_COMPONENT(Controller_VoltiadMain);
KIVO_COMPONENT(Popup_VoltiadGuide);
KIVO_COMPONENT(Controller_VoltiadGuide);
KIVO_COMPONENT(Page_VoltiadContent);
KIVO_COMPONENT(Controller_VoltiadContent);
KIVO_COMPONENT(VoltiadMatchCard);
KIVO_COMPONENT(FC1Map);
}  // namespace Voltiad

namespace Voltiad::Common {
KIVO_COMPONENT(TaskCard);
KIVO_COMPONENT(VoltiadModelController);
KIVO_COMPONENT(VoltiadTaskController);
KIVO_COMPONENT(VoltiadMapController);
KIVO_DATA_ASSET(VoltiadTaskBaseData);
KIVO_DATA_ASSET(VoltiadTaskGroup);
KIVO_DATA_ASSET(VoltiadMatch);
KIVO_DATA_ASSET(VoltiadMatchGroup);
KIVO_COMPONENT(VoltiadTaskBase);
}  // namespace Voltiad::Common

namespace Voltiad {
KIVO_COMPONENT(MatchCard);
KIVO_COMPONENT(Page_VoltiadMatch);
KIVO_COMPONENT(Controller_VoltiadMatch);
KIVO_COMPONENT(Page_VoltiadSimulation);
KIVO_COMPONENT(Controller_VoltiadSimulation);
KIVO_COMPONENT(Page_VoltiadSimulationHelp);
KIVO_COMPONENT(Model_VoltiadSimulationHelp);
KIVO_COMPONENT(Controller_VoltiadSimulationHelp);
KIVO_COMPONENT(Page_VoltiadRankingBoard);
KIVO_COMPONENT(Controller_VoltiadRankingBoard);
KIVO_COMPONENT(Page_VoltiadUserInfo);
KIVO_COMPONENT(Controller_VoltiadUserInfo);
KIVO_COMPONENT(VoltiadTimer);
KIVO_COMPONENT(VoltiadLife);
KIVO_COMPONENT(VoltiadLifeContainer);
}  // namespace Voltiad
