// Registers every maker space screen and component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterMakerSpaceComponents();

}  // namespace KIVO
