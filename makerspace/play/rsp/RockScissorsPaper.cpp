/*
 * Lets a child draw rock, scissors and paper by pointer, keeps the drawings in the preferences,
 * and plays them back on a toy that turns one of three straws at random. The drawing surface
 * records every stroke as a list of x values and a list of y values; the drawing step stores these
 * as JSON under one x key and one y key per drawing. The loader later pairs them up again by index
 * and gives the points to the surfaces to redraw. The line template loads asynchronously, so a
 * redraw asked for too early is remembered and done when it arrives, while a press before then
 * starts no stroke.
 */
#include "makerspace/play/rsp/RockScissorsPaper.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/resources/ResourceManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/core/values/Random.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/Input.h"
#include "platform/world/physics/Physics.h"

namespace KIVO {

namespace {

// Compared with a squared distance, so pen positions less than 1e-5 units apart count as the same
// point.
constexpr float SAME_POINT_SQUARED = 1e-10f;

}  // namespace

// ---- RockScissorsPaperDrawing ----

void RockScissorsPaperDrawing::Fields(engine::FieldVisitor& v) {
  v.Field("isActivated", isActivated);
  v.Field("lineParent", lineParent);
  v.Field("POINT_Z_VALUE", POINT_Z_VALUE);
}

// The load is started and not waited for, so Update and ReDrawLines can run while the template is
// still missing.
void RockScissorsPaperDrawing::Awake() { LoadLine().Forget(); }

engine::Task<> RockScissorsPaperDrawing::LoadLine() {
  // The surface may be destroyed while the load is awaited, so members are reached through this
  // reference and only after it is checked.
  engine::Ref<RockScissorsPaperDrawing> self = this;
  std::shared_ptr<engine::Template> loaded =
      co_await ResourceManager::Instance()->LoadAssetAsync<engine::Template>(LINE_ADDRESS);
  if (!self) co_return;
  if (!loaded) {
    engine::Log::Error(std::string("The drawing line \"") + LINE_ADDRESS + "\" did not load; nothing is drawn");
    co_return;
  }
  self->line = std::move(loaded);
  // ReDrawLines was called before the template arrived; the points it was meant to draw are still
  // in LinePoints.
  if (self->redrawPending_) self->DrawNow();
}

// Returns null until the template has loaded, and both callers check for that. Without a
// lineParent the stroke goes under the surface itself.
engine::GameObject* RockScissorsPaperDrawing::NewStroke() {
  if (!line) return nullptr;
  return engine::Instantiate(*line, lineParent ? lineParent.Get() : transform());
}

void RockScissorsPaperDrawing::StartStroke() {
  engine::GameObject* stroke = NewStroke();
  if (!stroke) {
    engine::Log::Error("The drawing line is not loaded; the stroke is not started");
    return;
  }
  currentLineRenderer = engine::Ref<engine::LineRenderer>(stroke->GetComponent<engine::LineRenderer>());
  lineStack.emplace_back(stroke);
  // The stroke owns the lists made now, whatever happened to earlier presses.
  lineCount = static_cast<int>(xPoints_.size());
  // Both lists grow together, so that the same index means the same stroke in x and in y.
  xPoints_.emplace_back();
  yPoints_.emplace_back();
}

// Appends one point to the current stroke, both on screen and in the recorded lists. Only
// StartStroke sets the renderer, and it adds the lists at lineCount in the same call, so a live
// renderer means that the indexing below is valid.
void RockScissorsPaperDrawing::AddPoint(engine::Vector3 worldHit) {
  engine::LineRenderer* stroke = currentLineRenderer.Get();
  if (!stroke) return;
  // Points are kept relative to the stroke, not to the world, so a saved drawing can be shown on a
  // surface elsewhere. The depth is replaced by a fixed one, as only x and y are stored.
  engine::Vector3 local = stroke->transform()->InverseTransformPoint(worldHit);
  local.z = POINT_Z_VALUE;
  const int index = stroke->positionCount();
  // The renderer must have room before the point is set: with 2 points the count becomes 3 and the
  // new one goes to index 2.
  stroke->SetPositionCount(index + 1);
  stroke->SetPosition(index, local);
  xPoints_[static_cast<size_t>(lineCount)].push_back(local.x);
  yPoints_[static_cast<size_t>(lineCount)].push_back(local.y);
}

void RockScissorsPaperDrawing::Update() {
  if (!isActivated) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const bool held = engine::Input::GetMouseButton(0);
  const engine::Vector3 pointer = engine::Input::mousePosition();
  // Points are added only while the pointer is over a collider. Sliding off with the button held
  // keeps the stroke, and coming back continues it, joined by a straight segment. A press that
  // began off the sheet starts no stroke when it slides on.
  if (std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(camera->ScreenPointToRay(pointer))) {
    // Comes before the held check, so the frame of the press already adds the first point.
    if (engine::Input::GetMouseButtonDown(0)) StartStroke();
    if (held && currentLineRenderer) {
      // This position serves only to tell whether the pointer has moved; the point that is drawn
      // is where the ray hit. Without the check a resting finger would add a point each frame.
      const engine::Vector3 pen = camera->ScreenToWorldPoint(pointer.x, pointer.y, PEN_DEPTH);
      const engine::Vector2 at{pen.x, pen.y};
      if ((at - lastPos).sqrMagnitude() >= SAME_POINT_SQUARED) {
        AddPoint(hit->point);
        lastPos = at;
      }
    }
  }
  // Any release ends the stroke, on the sheet or off it.
  if (!held || engine::Input::GetMouseButtonUp(0)) currentLineRenderer = {};
}

// Callers set LinePoints first. If the template is still loading, only the flag is kept, so
// several early calls lead to a single drawing of the latest points.
void RockScissorsPaperDrawing::ReDrawLines() {
  if (!line) {
    redrawPending_ = true;
    return;
  }
  DrawNow();
}

// Draws one stroke for each list in LinePoints. These strokes are not entered in xPoints_ and
// yPoints_, which hold only what was drawn by pointer.
void RockScissorsPaperDrawing::DrawNow() {
  redrawPending_ = false;
  for (const std::vector<engine::Vector3>& points : LinePoints) {
    engine::GameObject* stroke = NewStroke();
    if (!stroke) return;
    if (auto* renderer = stroke->GetComponent<engine::LineRenderer>()) {
      // The count is set first, to make room for the points that follow.
      renderer->SetPositionCount(static_cast<int>(points.size()));
      renderer->SetPositions(points);
    }
    // The points are relative to the stroke, so the stroke has to sit at its parent's origin for
    // the drawing to land in place.
    stroke->transform()->SetLocalPosition(engine::Vector3::zero);
  }
}

void RockScissorsPaperDrawing::RemoveAllDrawingLines() {
  engine::Transform* parent = transform()->parent();
  // While the parent is inactive the whole call does nothing: the strokes and the recorded lists
  // both stay.
  if (parent && !parent->gameObject()->activeInHierarchy()) return;
  // Goes from the last child to the first, so that removing one cannot shift those still to be
  // visited.
  if (engine::Transform* strokes = lineParent.Get())
    for (int i = strokes->childCount() - 1; i >= 0; --i) engine::Object::Destroy(strokes->GetChild(i)->gameObject());
  lineCount = 0;
  lineStack.clear();
  currentLineRenderer = {};
  LinePoints.clear();
  xPoints_.clear();
  yPoints_.clear();
}

// ---- RockSissorsPaperDrawingLoader ----

void RockSissorsPaperDrawingLoader::Fields(engine::FieldVisitor& v) {
  v.Field("draggedRockDrawings", draggedRockDrawings);
  v.Field("draggedScissorsDrawings", draggedScissorsDrawings);
  v.Field("draggedPaperDrawings", draggedPaperDrawings);
  v.Field("assembledRockDrawings", assembledRockDrawings);
  v.Field("assembledScissorsDrawings", assembledScissorsDrawings);
  v.Field("assembledPaperDrawings", assembledPaperDrawings);
  v.Field("rockLines", rockLines);
  v.Field("scissorsLines", scissorsLines);
  v.Field("paperLines", paperLines);
}

// Reads one stored list of strokes, for example "[[0.1,0.2],[0.3]]" as two strokes. A missing or
// empty entry gives an empty result without a warning. One wrong element, as in "[[0.1],5]",
// rejects the whole text, because dropping just that part would shift the later strokes against
// the other axis.
std::vector<std::vector<float>> RockSissorsPaperDrawingLoader::ParseStrokes(const std::string& key) {
  const std::string text = engine::Prefs::GetString(key);
  if (text.empty()) return {};
  nlohmann::json parsed = engine::ParseJson<nlohmann::json>(text, false);
  std::vector<std::vector<float>> strokes;
  bool shaped = parsed.is_array();
  // Anything but an array is replaced by an empty one here, since nlohmann would otherwise also
  // iterate over an object's values or a single number.
  for (const nlohmann::json& stroke : shaped ? parsed : nlohmann::json::array()) {
    if (!stroke.is_array()) {
      shaped = false;
      break;
    }
    std::vector<float>& values = strokes.emplace_back();
    for (const nlohmann::json& value : stroke) {
      if (!value.is_number()) {
        shaped = false;
        // Leaves only the inner loop; the check after it ends the outer one.
        break;
      }
      values.push_back(value.get<float>());
    }
    if (!shaped) break;
  }
  if (!shaped) {
    engine::Log::Warning("The stored drawing \"" + key + "\" is not a list of strokes; it is shown blank");
    return {};
  }
  return strokes;
}

// The counterpart of ParseStrokes. No strokes at all give "[]", which reads back as an empty list
// without a warning.
std::string RockSissorsPaperDrawingLoader::StrokesJson(const std::vector<std::vector<float>>& strokes) {
  return nlohmann::json(strokes).dump();
}

// If either axis is empty the surface is left as it is. Otherwise x and y are joined by index:
// strokes of 3 and 2 x values with 3 and 1 y values give strokes of 3 and 1 points.
void RockSissorsPaperDrawingLoader::Load(RockScissorsPaperDrawing* surface, const char* xKey, const char* yKey) {
  if (!surface) return;
  const std::vector<std::vector<float>> xs = ParseStrokes(xKey);
  const std::vector<std::vector<float>> ys = ParseStrokes(yKey);
  if (xs.empty() || ys.empty()) return;
  // Lists of different shapes pair up to the shorter one.
  const size_t strokes = std::min(xs.size(), ys.size());
  for (size_t i = 0; i < strokes; ++i) {
    std::vector<engine::Vector3>& points = tempLinePoints.emplace_back();
    const size_t count = std::min(xs[i].size(), ys[i].size());
    for (size_t j = 0; j < count; ++j) points.push_back({xs[i][j], ys[i][j], POINT_Z_VALUE});
  }
  // The points are copied before the redraw, which may happen only later, and the shared buffer is
  // then emptied. Left full, it would carry these strokes into the next surface.
  surface->LinePoints = tempLinePoints;
  surface->ReDrawLines();
  tempLinePoints.clear();
}

// Each stored drawing goes to two surfaces, the dragged one and the assembled one. Load skips
// those that are not set.
void RockSissorsPaperDrawingLoader::LoadRockScissorsPaperLines() {
  Load(draggedRockDrawings.Get(), ROCK_X, ROCK_Y);
  Load(assembledRockDrawings.Get(), ROCK_X, ROCK_Y);
  Load(draggedScissorsDrawings.Get(), SCISSORS_X, SCISSORS_Y);
  Load(assembledScissorsDrawings.Get(), SCISSORS_X, SCISSORS_Y);
  Load(draggedPaperDrawings.Get(), PAPER_X, PAPER_Y);
  Load(assembledPaperDrawings.Get(), PAPER_X, PAPER_Y);
}

void RockSissorsPaperDrawingLoader::ShowTargetDrawing(int index) {
  // The index counts from 1: rock, scissors, paper. Any other value shows nothing, and drawings
  // already shown are not hidden.
  engine::GameObject* lines = index == 1 ? rockLines.Get() : index == 2 ? scissorsLines.Get() : index == 3 ? paperLines.Get() : nullptr;
  if (lines) lines->SetActive(true);
}

// ---- PlayTarget_RockScissorsPaper ----

void PlayTarget_RockScissorsPaper::Fields(engine::FieldVisitor& v) {
  PlayTarget::Fields(v);
  v.Field("clickSwitchTutorial", clickSwitchTutorial);
  v.Field("rockScissorsPaperSwitch", rockScissorsPaperSwitch);
  // Three entries always: a template listing fewer leaves the rest empty.
  std::vector<engine::Ref<engine::GameObject>> listed(straws.begin(), straws.end());
  v.Field("straws", listed);
  // Only reading copies the list back into the fixed array. Entries beyond its size are ignored.
  if (v.IsReading())
    for (size_t i = 0; i < straws.size(); ++i) straws[i] = i < listed.size() ? listed[i] : engine::Ref<engine::GameObject>{};
}

void PlayTarget_RockScissorsPaper::StartPlay() {
  engine::Ref<PlayTarget_RockScissorsPaper> self = this;
  // The switch keeps this callback, so it holds a checked reference and not a bare this, which
  // could be gone when the click comes.
  if (RockScissorsPaperSwitch* button = rockScissorsPaperSwitch.Get()) button->onClickSwitch = [self] {
    if (self) self->OnClickSwitch();
  };
  SetStickDefaultRotation().Forget();
  if (clickSwitchTutorial) clickSwitchTutorial->StartTutorial(false);
}

void PlayTarget_RockScissorsPaper::Start() {
  // The loader is optional and must sit on the same object.
  if (auto* loader = gameObject()->GetComponent<RockSissorsPaperDrawingLoader>()) loader->LoadRockScissorsPaperLines();
}

engine::Task<> PlayTarget_RockScissorsPaper::SetStickDefaultRotation() {
  engine::Ref<PlayTarget_RockScissorsPaper> self = this;
  co_await engine::Delay(500);
  // The target may have been destroyed during the delay, so nothing is touched before this check.
  if (!self) co_return;
  for (const engine::Ref<engine::GameObject>& straw : self->straws)
    if (straw) engine::tween::LocalRotate(straw->transform(), self->DEFAULT_STRAW_ROTATION.eulerAngles(), 1);
}

// Turns one random straw and back again. Clicks are ignored from here until the sequence
// completes, so two turns never overlap.
void PlayTarget_RockScissorsPaper::OnClickSwitch() {
  if (isSwitchOn) return;
  if (clickSwitchTutorial) clickSwitchTutorial->StopTutorial();
  isSwitchOn = true;
  // The result indexes straws, so it has to stay within 0…2.
  const int k = engine::Random::Range(0, 3);
  engine::GameObject* straw = straws[static_cast<size_t>(k)].Get();
  engine::Ref<PlayTarget_RockScissorsPaper> self = this;
  engine::Sequence turn = engine::Sequence::Create();
  if (straw) {
    // The return is placed at a fixed time from the start of the sequence, not after the first
    // turn, so the straw stays turned for RETURN_AT_SECONDS less TURN_SECONDS.
    turn.Insert(0, engine::tween::LocalRotate(straw->transform(), {STRAW_TURN_DEGREES, 0, 0}, TURN_SECONDS));
    turn.Insert(RETURN_AT_SECONDS,
                engine::tween::LocalRotate(straw->transform(), DEFAULT_STRAW_ROTATION.eulerAngles(), TURN_SECONDS));
  } else {
    // An empty slot still takes as long as a real turn, so the sequence completes and the switch
    // is freed after the same time.
    turn.AppendInterval(RETURN_AT_SECONDS + TURN_SECONDS);
  }
  // The only place here that frees the switch; without it the first click would also be the last.
  turn.OnComplete([self] {
    if (self) self->isSwitchOn = false;
  });
  turn_ = turn;
}

// ---- RockScissorsPaperDrawingStep ----

void RockScissorsPaperDrawingStep::Fields(engine::FieldVisitor& v) {
  MakingContentStep::Fields(v);
  v.Field("depth", depth);
  v.Field("offsetPercentageY", offsetPercentageY);
  v.Field("tr_drawing", tr_drawing);
  v.Field("gameObjs_paper", gameObjs_paper);
  v.Field("rockDrawings", rockDrawings);
  v.Field("scissorsDrawings", scissorsDrawings);
  v.Field("paperDrawings", paperDrawings);
}

void RockScissorsPaperDrawingStep::Start() { SetPositionWithCam(tr_drawing.Get(), {0.5f, 0.5f}, offsetPercentageY, depth); }

// Activates the sheet at currentIndex and deactivates the others. Empty entries are skipped but
// still count as a position.
void RockScissorsPaperDrawingStep::ShowCurrent() {
  for (size_t i = 0; i < gameObjs_paper.size(); ++i)
    if (engine::GameObject* sheet = gameObjs_paper[i].Get()) sheet->SetActive(static_cast<int>(i) == currentIndex);
}

void RockScissorsPaperDrawingStep::ClickNextBtn() {
  const int count = static_cast<int>(gameObjs_paper.size());
  if (count == 0) return;
  // Wraps past the end: with three sheets, 2 goes to 0. The check for no sheets above keeps the
  // index from being used on an empty list.
  currentIndex = currentIndex + 1 >= count ? 0 : currentIndex + 1;
  ShowCurrent();
}

void RockScissorsPaperDrawingStep::ClickPreviousBtn() {
  const int count = static_cast<int>(gameObjs_paper.size());
  if (count == 0) return;
  // Wraps the other way: with three sheets, 0 goes to 2.
  currentIndex = currentIndex <= 0 ? count - 1 : currentIndex - 1;
  ShowCurrent();
}

// Stores the three drawings under the same keys that the loader reads.
void RockScissorsPaperDrawingStep::SaveRockScissorsPaperLines() {
  using Loader = RockSissorsPaperDrawingLoader;
  const auto save = [](const RockScissorsPaperDrawing* surface, const char* xKey, const char* yKey) {
    // A surface that is not set must not overwrite its drawing, unlike one that is set but blank,
    // which stores "[]" for both axes.
    if (!surface) {
      engine::Log::Warning(std::string("A drawing surface is not set; \"") + xKey + "\" keeps its stored drawing");
      return;
    }
    // Both axes are written together, because the loader pairs them by index and a new x list with
    // an old y list would give a mixed drawing.
    engine::Prefs::SetString(xKey, Loader::StrokesJson(surface->XPoints()));
    engine::Prefs::SetString(yKey, Loader::StrokesJson(surface->YPoints()));
  };
  save(rockDrawings.Get(), Loader::ROCK_X, Loader::ROCK_Y);
  save(scissorsDrawings.Get(), Loader::SCISSORS_X, Loader::SCISSORS_Y);
  save(paperDrawings.Get(), Loader::PAPER_X, Loader::PAPER_Y);
}

}  // namespace KIVO
