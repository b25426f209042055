// The chapter tutorial's controller: the step number and chapter of the script that runs, the moves
// one step on or back (also made by the block editor's highlight hooks), the skip, and the number of
// blocks on the palette. The first level of a chapter starts it; its end or skip hands over to the
// game through the two actions the game page gives.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Subpage_TintabelTutorial;

class Controller_TintabelTutorial : public Controller {
 public:
  static constexpr int SKIP_ORDER = 99;

  engine::Ref<Subpage_TintabelTutorial> subpage_TintabelTutorial;
  int currentOrder = 0;        // the tutorial's step; SKIP_ORDER once skipped
  std::string currentChapter;  // the chapter the tutorial belongs to
  std::function<void()> CanvasClear;
  std::function<void()> GameSetting;

  Frame* GetFrame() const override;
  void SetFrame(Frame* frame) override;

  void Initialize() override;
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}

  // Clears the game at once, shows step 0 of the chapter's script and marks the chapter as having
  // had its tutorial ("ClearState" + chapter = 1), finished or not.
  void InitializeTutorial(const std::string& chapter, std::function<void()> canvasClear, std::function<void()> gameSetting);
  // Shows step currentOrder of the chapter's script; a step without an entry shows nothing.
  void SetTutorial();
  void OnClickTutorial();
  virtual void SetNextOrder();
  virtual void SetPreviousOrder();
  void OnClickSkip();
  virtual int GetBlockCountInPallete() const;
};

}  // namespace KIVO
