// Registers every games component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterGamesComponents();

}  // namespace KIVO
