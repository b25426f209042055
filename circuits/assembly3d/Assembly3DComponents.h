// Every component and screen of the free 3D circuit assembly, for a program that opens its screens
// and loads its scene and part models (the kivo shell): including this header registers them all.
#pragma once

#include "circuits/assembly3d/input/AssemblingController.h"
#include "circuits/assembly3d/input/CameraHandler.h"
#include "circuits/assembly3d/input/InputController.h"
#include "circuits/assembly3d/input/MoveHandlers.h"
#include "circuits/assembly3d/page/Controller_3DSimulation.h"
#include "circuits/assembly3d/page/FreeCircuitAssembleData.h"
#include "circuits/assembly3d/page/Page_3DSimulation.h"
#include "circuits/assembly3d/page/SimulationPartsList.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "circuits/assembly3d/parts/ScreenMarkers.h"
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"
#include "circuits/assembly3d/settings/ColorSetting.h"
#include "circuits/assembly3d/settings/PotentiometerSetting.h"
#include "circuits/assembly3d/settings/ResistorSetting.h"
