// Every competition component, for a program that opens the competition's screens and instantiates
// its templates: including this header registers each type under its template name, also those whose
// object file a static link would otherwise drop. New competition components add their header here.
#pragma once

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
