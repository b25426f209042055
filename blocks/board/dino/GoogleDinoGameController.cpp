// GoogleDinoGameController: cells, contacts and the screen.
#include "blocks/board/dino/GoogleDinoGameController.h"

#include <algorithm>

#include "blocks/board/Arduino.h"
#include "blocks/runner/CourseState.h"
#include "platform/core/log/Log.h"

namespace KIVO {

void GoogleDinoGameController::CreateObject(int objectType) {
  if (objectType == DINO && !hasCreatedDino) {
    dinoPosX = 0, dinoPosY = 0, hasCreatedDino = true;
  } else if (objectType == OBSTACLE && !hasCreatedObstacle) {
    obstaclePosX = COLUMNS - 1, obstaclePosY = 0, hasCreatedObstacle = true;
  }
}

void GoogleDinoGameController::DestroyObject(int objectType) {
  // The cell points at the position fields themselves, so the next line resets them in place. An
  // unknown or uncreated type gives no cell and the call does nothing.
  if (std::optional<Cell> cell = CreatedCell(objectType)) {
    *cell->x = -1, *cell->y = -1;
    (objectType == DINO ? hasCreatedDino : hasCreatedObstacle) = false;
  }
}

void GoogleDinoGameController::SetObjectPosition(int objectType, int x, int y) {
  if (std::optional<Cell> cell = CreatedCell(objectType)) *cell->x = x, *cell->y = y;
}

void GoogleDinoGameController::ChangeObjectPosX(int objectType, int value) {
  // The sum is formed in 64 bits so that 20 + INT32_MAX cannot overflow before the clamp. The
  // limits lie one cell past each edge: 19 - 25 = -6 becomes -1 and 19 + 5 = 24 becomes 20, and
  // Touches counts both as off the screen.
  if (std::optional<Cell> cell = CreatedCell(objectType))
    *cell->x = static_cast<int>(std::clamp<long long>(static_cast<long long>(*cell->x) + value, -1, COLUMNS));
}

void GoogleDinoGameController::ChangeObjectPosY(int objectType, int value) {
  // Here the upper limit is the row above the screen: 3 + 9 = 12 becomes 4.
  if (std::optional<Cell> cell = CreatedCell(objectType))
    *cell->y = static_cast<int>(std::clamp<long long>(static_cast<long long>(*cell->y) + value, -1, ROWS));
}

bool GoogleDinoGameController::CheckCollision(int subjectType, int opponentType, bool collisionState) {
  const bool knownSubject = subjectType == DINO || subjectType == OBSTACLE;
  // This range test relies on the Opponent values running without gaps from OTHER_OBJECT to
  // GROUND. Another opponent needs a wider range here and its own case in Touches, where default
  // means the ground.
  const bool knownOpponent = opponentType >= OTHER_OBJECT && opponentType <= GROUND;
  if (!knownSubject || !knownOpponent) {
    engine::Log::Warning("subjectType is not 0 or 1");
    return false;
  }
  // The obstacle's own test against the dinosaur is never a contact, whichever state is asked.
  if (subjectType == OBSTACLE && opponentType == OTHER_OBJECT) return false;
  return Touches(subjectType, opponentType) == collisionState;
}

// Works on the bare positions and does not ask whether the objects are created; at (-1, -1) an
// object is both past the edge and on the ground.
bool GoogleDinoGameController::Touches(int subjectType, int opponentType) const {
  const int x = subjectType == DINO ? dinoPosX : obstaclePosX;
  const int y = subjectType == DINO ? dinoPosY : obstaclePosY;
  switch (opponentType) {
    case OTHER_OBJECT:  // the dinosaur's two cells, "K" and the "P" above it
      return dinoPosX == obstaclePosX && (obstaclePosY == dinoPosY || obstaclePosY == dinoPosY + 1);
    case SCREEN_EDGE:
      return x < 0 || x >= COLUMNS;
    default:  // the ground
      return y <= 0;
  }
}

// The pointers lead into this component, so a cell is for immediate use and must not outlive it.
std::optional<GoogleDinoGameController::Cell> GoogleDinoGameController::CreatedCell(int objectType) {
  if (objectType == DINO && hasCreatedDino) return Cell{&dinoPosX, &dinoPosY};
  if (objectType == OBSTACLE && hasCreatedObstacle) return Cell{&obstaclePosX, &obstaclePosY};
  return std::nullopt;
}

LCD* GoogleDinoGameController::CachedLCD() {
  if (!cachedLCD)
    if (Arduino* board = Arduino::Instance()) cachedLCD = board->GetModule<LCD>();
  return cachedLCD.Get();
}

std::string GoogleDinoGameController::Screen() const {
  std::string screen;
  // Row 0 is the bottom, so counting down puts row 3 on the first line of the text.
  for (int row = ROWS - 1; row >= 0; --row) {
    for (int column = 0; column < COLUMNS; ++column) {
      char c = ' ';
      // The later tests overwrite the earlier ones, so their order decides a shared cell: "K" over
      // "P" over the obstacle. Positions off the screen match no cell and draw nothing.
      if (column == obstaclePosX && row == obstaclePosY) c = obstaclePosY <= 0 ? 'y' : 'z';
      if (column == dinoPosX && row == dinoPosY + 1) c = 'P';
      if (column == dinoPosX && row == dinoPosY) c = 'K';
      screen += c;
    }
    screen += '\n';
  }
  return screen;
}

void GoogleDinoGameController::Update() {
  CourseState* state = CourseState::Instance();
  // Leaving early in any other status keeps the last drawn screen on the LCD.
  if (!state || state->CurrentExecutionStatus() != CourseState::ExecutionStatus::Play) return;
  LCD* lcd = CachedLCD();
  if (lcd && lcd->gameObject()->activeInHierarchy()) lcd->Write(Screen());
}

}  // namespace KIVO
