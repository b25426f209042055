// Registers every block editor component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterBlocksComponents();

}  // namespace KIVO
