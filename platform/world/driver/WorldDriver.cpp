// World taps and finger scripts through the touch screen and the primary pointer.
#include "platform/world/driver/WorldDriver.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/Input.h"
#include "platform/world/gestures/Touchscreen.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics2d/Collider2D.h"

namespace engine::ui {
namespace {

// The time step of each scripted frame. DragBetween also divides its hold by it, so half a second
// is 30 frames.
constexpr double FRAME_SECONDS = 1.0 / 60;
// Bounds one frame command, and through DragBetween the hold as well: 10000 / 60 is about 166
// seconds.
constexpr int MAX_FRAMES_PER_COMMAND = 10000;

Result Fail(std::string message) { return Result{false, std::move(message)}; }

// One parsed step. The kind decides which fields count: id for the three finger commands, position
// for DOWN and MOVE, frames for FRAME.
struct Command {
  enum Kind { DOWN, MOVE, UP, FRAME } kind;
  int id = 0;
  Vector2 position;
  int frames = 1;
};

// Fingers that scripts left down, so a later script can move or lift them, and the one that plays
// the primary pointer, as the first touch does on a device.
struct DriverState {
  std::set<int> down;
  // Can be empty while fingers are down, as lifting the pointer finger does not pass the role on.
  // After "down 0; down 1; up 0" there is no pointer until another finger is pressed.
  std::optional<int> pointerId;
};

DriverState& State() {
  static ResetOnLoop<DriverState> state;
  return *state;
}

// Does not check whether the finger is down; ParseCommand or DragBetween must have seen to that.
// Only FRAME advances the loop, so several finger commands in a row land in the same frame.
void Apply(const Command& c) {
  DriverState& s = State();
  switch (c.kind) {
    case Command::DOWN:
      Touchscreen::Press(c.id, c.position);
      s.down.insert(c.id);
      if (!s.pointerId) {
        s.pointerId = c.id;
        // The position goes in before the button, so the press happens at the finger and not where
        // the pointer was last.
        Input::InjectMousePosition(c.position);
        Input::InjectMouseButton(0, true);
      }
      Input::InjectTouchCount(static_cast<int>(s.down.size()));
      break;
    case Command::MOVE:
      Touchscreen::Move(c.id, c.position);
      if (s.pointerId == c.id) Input::InjectMousePosition(c.position);
      break;
    case Command::UP:
      Touchscreen::Lift(c.id);
      s.down.erase(c.id);
      if (s.pointerId == c.id) {
        s.pointerId.reset();
        Input::InjectMouseButton(0, false);
      }
      // With no finger left the count follows the pointer again.
      Input::InjectTouchCount(s.down.empty() ? -1 : static_cast<int>(s.down.size()));
      break;
    case Command::FRAME:
      for (int i = 0; i < c.frames; ++i) Loop::Tick(FRAME_SECONDS);
      break;
  }
}

// The words are views into line, so the text behind it must outlive them. A blank line gives no
// words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word must be a number in range: "12px" fails because parsing stops early, and
// from_chars takes no leading '+'. It does accept "nan" and "inf", so floating types need the
// extra check.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  if constexpr (std::is_floating_point_v<T>) {
    if (ec == std::errc() && !std::isfinite(out)) return false;
  }
  return ec == std::errc() && ptr == end;
}

// Parses one command; returns an error text, empty on success.
std::string ParseCommand(const std::vector<std::string_view>& w, std::set<int>& down, Command& c) {
  // Needs at least one word. The set down holds the fingers as they will be when this command
  // runs, and is updated here so that later lines are checked against earlier ones: "down 1; up 1;
  // up 1" fails at its third command.
  std::string_view verb = w[0];
  auto needs = [&](size_t n) { return w.size() == n; };
  if (verb == "frame") {
    c.kind = Command::FRAME;
    if (w.size() > 2) return "frame takes at most one count";
    // Without a count, frames keeps its default of 1.
    if (w.size() == 2 && (!ParseNumber(w[1], c.frames) || c.frames < 1 || c.frames > MAX_FRAMES_PER_COMMAND))
      return "frame count must be 1 to " + std::to_string(MAX_FRAMES_PER_COMMAND);
    return {};
  }
  if (verb != "down" && verb != "move" && verb != "up") return "unknown command \"" + std::string(verb) + "\"";
  bool isUp = verb == "up";
  if (!needs(isUp ? 2 : 4)) return std::string(verb) + (isUp ? " takes a finger id" : " takes a finger id, x and y");
  if (!ParseNumber(w[1], c.id)) return "bad finger id \"" + std::string(w[1]) + "\"";
  if (!isUp && (!ParseNumber(w[2], c.position.x) || !ParseNumber(w[3], c.position.y))) return "bad screen point";
  if (verb == "down") {
    c.kind = Command::DOWN;
    if (!down.insert(c.id).second) return "finger " + std::to_string(c.id) + " is already down";
    return {};
  }
  if (!down.contains(c.id)) return "finger " + std::to_string(c.id) + " is not down";
  c.kind = isUp ? Command::UP : Command::MOVE;
  if (isUp) down.erase(c.id);
  return {};
}

// The press and the lift each get a frame, so code that looks once per frame sees both. It uses
// finger 0 and fails if an earlier script left that finger down.
Result TapScreen(Vector2 p) {
  return Fingers("down 0 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframe\nup 0\nframe");
}

// A 3D collider wins over a 2D one, and disabled or inactive ones are passed over. 2D bounds have
// no depth, so the object's own z is used.
std::optional<Vector3> CenterOf(GameObject* object) {
  if (auto* c = object->GetComponent<Collider>(); c && c->isActiveAndEnabled()) return c->bounds().center;
  if (auto* c = object->GetComponent<Collider2D>(); c && c->isActiveAndEnabled()) {
    Rect r = c->worldBounds();
    return Vector3{r.center().x, r.center().y, object->transform()->position().z};
  }
  return std::nullopt;
}

}  // namespace

// The whole script is parsed before anything is applied, so an error in the last line leaves the
// fingers as they were. Parsing tracks its fingers in a copy of the live set for the same reason.
Result Fingers(std::string_view script) {
  std::vector<Command> commands;
  std::set<int> down = State().down;
  int lineNumber = 0;
  bool pending = false;
  size_t start = 0;
  while (start <= script.size()) {
    size_t end = script.find_first_of("\n;", start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // The split comes first, so a comment ends at the next ';' as well: "frame # wait; up 0" still
    // lifts the finger.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    Command c;
    if (std::string error = ParseCommand(words, down, c); !error.empty())
      return Fail("Fingers: line " + std::to_string(lineNumber) + ": " + error);
    pending = c.kind != Command::FRAME;
    commands.push_back(c);
  }
  // A script that ends in a finger command gets one more frame, so that its last change is acted
  // on before this returns.
  if (pending) commands.push_back(Command{Command::FRAME, 0, {}, 1});
  for (const Command& c : commands) Apply(c);
  return {};
}

Result TapWorld(Vector3 worldPoint) {
  Camera* camera = Camera::main();
  if (!camera) return Fail("TapWorld: there is no main camera");
  Vector3 screen = camera->WorldToScreenPoint(worldPoint);
  // The far edges are outside: at a width of 800, x = 799.5 is on the screen and 800 is not.
  bool onScreen = screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(Screen::width()) &&
                  screen.y < static_cast<float>(Screen::height());
  if (screen.z <= 0 || !onScreen) return Fail("TapWorld: the point is not on the screen");
  return TapScreen(Vector2(screen));
}

namespace {

// Where a drag presses or lets go: a UI object's centre, else the screen point of a world object's
// collider centre (its position without one).
Result ScreenPointOf(std::string_view path, Vector2& point) {
  std::string error;
  GameObject* object = Resolve(path, &error);
  if (!object) return Fail(error);
  if (std::optional<Vector2> centre = ScreenCentre(object)) {
    point = *centre;
    return {};
  }
  Camera* camera = Camera::main();
  if (!camera) return Fail("\"" + std::string(path) + "\" is no UI object and there is no main camera");
  std::optional<Vector3> center = CenterOf(object);
  Vector3 screen = camera->WorldToScreenPoint(center ? *center : object->transform()->position());
  // A point behind the camera can still project to an x and y, so the depth is checked. Unlike in
  // TapWorld, a point beyond the screen's edges is accepted.
  if (screen.z <= 0) return Fail("\"" + std::string(path) + "\" is behind the main camera");
  point = Vector2(screen);
  return {};
}

}  // namespace

Result DragBetween(std::string_view from, std::string_view to, double holdSeconds, int steps) {
  Canvas::ForceUpdateCanvases();
  Vector2 start, end;
  // Both ends are found before the press, so a bad path leaves no finger down. The end point is
  // not measured again if its object moves during the drag.
  if (Result r = ScreenPointOf(from, start); !r) return r;
  if (Result r = ScreenPointOf(to, end); !r) return r;
  const double maxHold = MAX_FRAMES_PER_COMMAND * FRAME_SECONDS;
  // Written as a negated >= so that NaN is refused too; holdSeconds < 0 would let it through.
  if (!(holdSeconds >= 0) || holdSeconds > maxHold)
    return Fail("the hold must be 0 to " + std::to_string(static_cast<int>(maxHold)) + " seconds");
  steps = std::max(1, steps);
  // Takes the lowest id no script holds down. If another finger already plays the pointer, this
  // drag moves a touch but not the pointer.
  int id = 0;
  while (State().down.contains(id)) ++id;
  Apply({Command::DOWN, id, start});
  // One frame for the press plus the hold: 0.5 seconds gives 31.
  Apply({Command::FRAME, 0, {}, 1 + static_cast<int>(std::lround(holdSeconds / FRAME_SECONDS))});
  for (int k = 1; k <= steps; ++k) {
    // The fraction is 1 on the last pass, so the finger has reached the end before it lifts: 4
    // steps from x 0 to 100 stop at 25, 50, 75 and 100.
    Apply({Command::MOVE, id, start + (end - start) * (static_cast<float>(k) / static_cast<float>(steps))});
    Apply({Command::FRAME, 0, {}, 1});
  }
  Apply({Command::UP, id, end});
  Apply({Command::FRAME, 0, {}, 1});
  return {};
}

Result TapWorld(std::string_view path) {
  std::string error;
  GameObject* object = Resolve(path, &error);
  if (!object) return Fail(error);
  std::optional<Vector3> center = CenterOf(object);
  // Falls back to the object's position when it has no usable collider.
  Result result = TapWorld(center ? *center : object->transform()->position());
  if (!result) result.message += " (tapping \"" + std::string(path) + "\")";
  return result;
}

}  // namespace engine::ui
