/*
 * Connects the lobby's buttons in one pass over a table: each row names a child object, the field
 * that holds its button and the action field for its clicks.
 */
#include "app/screens/lobby/Page_LobbyStart.h"

#include "app/popups/PopupCommon.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

void Page_LobbyStart::Initialize() {
  struct Row {
    const char* path;
    engine::Ref<DesignSystem::CustomButton> Page_LobbyStart::*button;
    std::function<void()> Page_LobbyStart::*action;
  };
  // Rows hold member pointers, not objects, so one static table serves every page instance.
  // btn_making goes with OnClickExploring; the other rows pair like names.
  static const Row ROWS[] = {
      {"btn_integratedMenu", &Page_LobbyStart::btn_integratedMenu, &Page_LobbyStart::OnClickIntegratedMenu},
      {"btn_making", &Page_LobbyStart::btn_making, &Page_LobbyStart::OnClickExploring},
      {"btn_project", &Page_LobbyStart::btn_project, &Page_LobbyStart::OnClickProject},
      {"btn_codingGame", &Page_LobbyStart::btn_codingGame, &Page_LobbyStart::OnClickCodingGame},
      {"btn_learning", &Page_LobbyStart::btn_learning, &Page_LobbyStart::OnClickLearning},
      {"btn_rallo", &Page_LobbyStart::btn_rallo, &Page_LobbyStart::OnClickRallo},
      {"btn_learningCourse", &Page_LobbyStart::btn_learningCourse, &Page_LobbyStart::OnClickLearningCourse},
      {"btn_voltiad", &Page_LobbyStart::btn_voltiad, &Page_LobbyStart::OnClickVoltiad},
      {"btn_freeCircuitAssemble", &Page_LobbyStart::btn_freeCircuitAssemble, &Page_LobbyStart::OnClickFreeCircuitAssemble},
  };
  for (const Row& row : ROWS) {
    // The field must be linked first, because the next line reads the button from it.
    GameObjectExtension::LinkComponent(transform(), row.path, this->*row.button);
    Popups::BindClick((this->*row.button).Get(), this, row.action);
  }
}

}  // namespace KIVO
