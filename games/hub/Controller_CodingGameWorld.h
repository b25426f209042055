// The games hub's controller: loads the game sounds behind the TEK loading popup that the lobby
// prepared, then switches to the game music and fades the foreground; each game button loads its
// game's scene, the hub staying on the page stack beneath the game's pages. The hub has no model.
#pragma once

#include <string>

#include "app/framework/Controller.h"
#include "games/hub/Page_CodingGameWorld.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Controller_CodingGameWorld : public Controller {
 public:
  static constexpr const char* PAINT_GAME_SCENE = "Scenes/CodingGame_PaintGame";
  static constexpr const char* ALGORITHM_TRAVEL_SCENE = "Scenes/CodingGame_AlgorithmTravel";
  static constexpr const char* HAMBURGER_SCENE = "Scenes/CodingGame_Hamburger";
  static constexpr const char* VIEWED_EVENT = "viewed_codingGames";

  Page_CodingGameWorld* page_CodingGameWorld() const { return page_.Get(); }

  Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(Frame* frame) override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickBack();
  void OnClickPaintGame() { OnClickGame(PAINT_GAME_SCENE); }
  void OnClickAlgorithmTravel() { OnClickGame(ALGORITHM_TRAVEL_SCENE); }
  void OnclickHamburger() { OnClickGame(HAMBURGER_SCENE); }
  void OnClickGame(const std::string& chapterName);

 private:
  void LoadData();

  engine::Ref<Page_CodingGameWorld> page_;
};

}  // namespace KIVO
