// Registers every device screen and component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterDeviceComponents();

}  // namespace KIVO
