// Registers a component of the 3D assembly view under its dotted name, "Circuit." + the namespace's
// last part + "." + the class ("Circuit.Assembling.InferiorComponent"), which the scene and model
// templates use. Put the macro in circuits/CircuitsComponents.cpp, inside the type's namespace.
#pragma once

#include <memory>

#include "platform/core/objects/ComponentRegistry.h"

#define CIRCUIT_COMPONENT(Space, Type)                                                              \
  inline const bool circuitComponentRegistered_##Type = ::engine::ComponentRegistry::Register(     \
      "Circuit." #Space "." #Type, typeid(Type), [] { return std::unique_ptr<::engine::Component>(new Type()); })
