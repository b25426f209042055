// Registers every curriculum screen and component of the library, so that the templates a program loads find them.
#pragma once

namespace KIVO {

void RegisterCurriculumComponents();

}  // namespace KIVO
