// The rock-scissors-paper machine: while making it the learner draws a rock, scissors and a paper hand
// on three sheets (the drawing step), stored on the device; in play the drawings are drawn again on
// the three straws, and each tap on the switch turns one straw at random for three seconds.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Methods.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/Handlers.h"

namespace KIVO {

class RockScissorsPaperSwitch : public engine::Behaviour,
                                public engine::Serializable,
                                public engine::IPointerClick {
 public:
  std::function<void()> onClickSwitch;
  void OnPointerClick(engine::PointerEventData&) override {
    if (onClickSwitch) onClickSwitch();
  }
  void Fields(engine::FieldVisitor&) override {}
};

// A drawing surface: a sheet of the drawing step, or a straw or part that only shows a drawing.
class RockScissorsPaperDrawing : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* LINE_ADDRESS = "Assets/AddressableAssets/Prefabs/MakingContents/DrawingLine";
  static constexpr float PEN_DEPTH = 3;

  bool isActivated = true;
  engine::Ref<engine::Transform> lineParent;
  std::shared_ptr<engine::Template> line;
  engine::Ref<engine::LineRenderer> currentLineRenderer;
  std::vector<engine::Ref<engine::GameObject>> lineStack;  // newest last
  engine::Vector2 lastPos;
  int lineCount = 0;
  float POINT_Z_VALUE = 0.005f;
  std::vector<std::vector<engine::Vector3>> LinePoints;

  const std::vector<std::vector<float>>& XPoints() const { return xPoints_; }
  const std::vector<std::vector<float>>& YPoints() const { return yPoints_; }

  void Awake() override;
  void Update() override;
  // Draws LinePoints again, one stroke object each; waits for the stroke template if it is not in yet.
  void ReDrawLines();
  // Only while the surface's parent is shown, so a hidden sheet's erase button cannot wipe it.
  void RemoveAllDrawingLines();
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Task<> LoadLine();
  engine::GameObject* NewStroke();
  void StartStroke();
  void AddPoint(engine::Vector3 worldHit);
  void DrawNow();
  std::vector<std::vector<float>> xPoints_, yPoints_;
  bool redrawPending_ = false;
};

class RockSissorsPaperDrawingLoader : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* ROCK_X = "rockXPointsData";
  static constexpr const char* ROCK_Y = "rockYPointsData";
  static constexpr const char* SCISSORS_X = "scissorsXPointsData";
  static constexpr const char* SCISSORS_Y = "scissorsYPointsData";
  static constexpr const char* PAPER_X = "paperXPointsData";
  static constexpr const char* PAPER_Y = "paperYPointsData";

  engine::Ref<RockScissorsPaperDrawing> draggedRockDrawings, draggedScissorsDrawings, draggedPaperDrawings;
  engine::Ref<RockScissorsPaperDrawing> assembledRockDrawings, assembledScissorsDrawings, assembledPaperDrawings;
  engine::Ref<engine::GameObject> rockLines, scissorsLines, paperLines;
  std::vector<std::vector<engine::Vector3>> tempLinePoints;
  float POINT_Z_VALUE = 0.005f;

  void LoadRockScissorsPaperLines();
  void OnShowingLines() { LoadRockScissorsPaperLines(); }
  // 1 rock, 2 scissors, 3 paper.
  void ShowTargetDrawing(int index);
  void Fields(engine::FieldVisitor& v) override;

  // One stored list of strokes: not JSON, or not an array of arrays of numbers, reads as none (logged).
  static std::vector<std::vector<float>> ParseStrokes(const std::string& key);
  static std::string StrokesJson(const std::vector<std::vector<float>>& strokes);

 private:
  void Load(RockScissorsPaperDrawing* surface, const char* xKey, const char* yKey);
};

class PlayTarget_RockScissorsPaper : public PlayTarget {
 public:
  static constexpr float STRAW_TURN_DEGREES = -180;
  static constexpr float TURN_SECONDS = 0.3f;
  static constexpr float RETURN_AT_SECONDS = 3.3f;

  bool isSwitchOn = false;
  engine::Quaternion DEFAULT_STRAW_ROTATION = engine::Quaternion::AngleAxis(-270, engine::Vector3::right);
  engine::Ref<IndicatorWithArrowTutorial> clickSwitchTutorial;
  engine::Ref<RockScissorsPaperSwitch> rockScissorsPaperSwitch;
  std::array<engine::Ref<engine::GameObject>, 3> straws;

  void StartPlay() override;
  void Start() override;
  engine::Task<> SetStickDefaultRotation();
  void OnClickSwitch();
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween turn_;
};

class RockScissorsPaperDrawingStep : public MakingContentStep {
 public:
  float depth = 0;
  float offsetPercentageY = 0;
  engine::Ref<engine::Transform> tr_drawing;
  std::vector<engine::Ref<engine::GameObject>> gameObjs_paper;
  engine::Ref<RockScissorsPaperDrawing> rockDrawings, scissorsDrawings, paperDrawings;
  int currentIndex = 0;

  void Start() override;
  void ClickNextBtn();
  void ClickPreviousBtn();
  // Stores the three drawings; a surface that is not set keeps its stored keys.
  void SaveRockScissorsPaperLines();
  void Fields(engine::FieldVisitor& v) override;

 private:
  void ShowCurrent();
};

}  // namespace KIVO
