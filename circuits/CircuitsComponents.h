// Registers every circuits component (the 2D editor, lessons and the 3D assembly) of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterCircuitsComponents();

}  // namespace KIVO
