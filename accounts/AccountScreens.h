// Registers every account screen and component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterAccountsComponents();

}  // namespace KIVO
