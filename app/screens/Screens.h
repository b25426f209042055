// Registers every app library screen and template component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterAppComponents();

}  // namespace KIVO
