// Access to the cloud document and realtime databases, authentication and analytics. A plain
// singleton, initialised second at start-up.
#pragma once

#include "app/framework/Singleton.h"

namespace KIVO {

class FirebaseManager : public Singleton<FirebaseManager> {
 public:
  // Called once by start-up; a second call does nothing.
  void Initialize();
  bool IsAlreadyInitialized() const { return isAlreadyInitialized; }

 private:
  bool isAlreadyInitialized = false;
};

}  // namespace KIVO
