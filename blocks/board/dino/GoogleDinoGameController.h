// A one-dinosaur runner game drawn on the block board's LCD as a 20 × 4 character screen. It keeps
// the dinosaur (type 0) and one obstacle (type 1) in cells, offers the operations that move them and
// test their contacts, and redraws the LCD every frame while a program plays. Speeds, jumps and
// scores belong to whatever drives it.
#pragma once

#include <optional>
#include <string>

#include "blocks/board/Module.h"
#include "blocks/board/modules/LCD.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class GoogleDinoGameController : public Module {
 public:
  static constexpr int COLUMNS = 20, ROWS = 4;
  enum ObjectType { DINO = 0, OBSTACLE = 1 };
  enum Opponent { OTHER_OBJECT = 0, SCREEN_EDGE = 1, GROUND = 2 };

  // Column 0–19 from the left, row 0–3 from the bottom; −1 is off the screen.
  int dinoPosX = -1, dinoPosY = -1, obstaclePosX = -1, obstaclePosY = -1;
  bool hasCreatedDino = false, hasCreatedObstacle = false;

  // The dinosaur at (0, 0), the obstacle at (19, 0); an existing object stays where it is.
  void CreateObject(int objectType);
  // Back to (−1, −1), no longer created.
  void DestroyObject(int objectType);
  // Unclamped.
  void SetObjectPosition(int objectType, int x, int y);
  // x + value, clamped to −1..20.
  void ChangeObjectPosX(int objectType, int value);
  // y + value, clamped to −1..4.
  void ChangeObjectPosY(int objectType, int value);
  // Whether the contact of subject and opponent holds exactly when collisionState does; an unknown
  // subject or opponent is a warning and false.
  bool CheckCollision(int subjectType, int opponentType, bool collisionState);

  // The board's LCD, looked up until one is found.
  LCD* CachedLCD();
  // The 84 characters of the screen: rows 3 to 0, each of 20 cells and "\n".
  std::string Screen() const;

  void Update() override;

 private:
  // The created object's cell, or none.
  struct Cell {
    int* x;
    int* y;
  };
  std::optional<Cell> CreatedCell(int objectType);
  bool Touches(int subjectType, int opponentType) const;

  engine::Ref<LCD> cachedLCD;
};

}  // namespace KIVO
