// Every games component, for a program that opens the games' screens and instantiates their templates:
// including this header registers each type under its template name, also those whose object file a
// static link would otherwise drop. New games components add their header here.
#pragma once

#include "games/hamburger/Controller_HamburgerRankingBoard.h"
#include "games/hamburger/HamburgerOrder.h"
#include "games/hamburger/HamburgerRecord.h"
#include "games/hamburger/Model_HamburgerGame.h"
#include "games/hamburger/Model_HamburgerRankingBoard.h"
#include "games/hamburger/Page_HamburgerRankingBoard.h"
