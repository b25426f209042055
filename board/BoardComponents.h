// Registers every board component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterBoardComponents();

}  // namespace KIVO
