// The dino game on the dino board's LCD: the screen's rows and characters, creating, moving and
// clamping the two objects, the collision truth table with its warning, and drawing only while a
// program plays and the LCD's object is active.
#include <gtest/gtest.h>

#include "blocks/board/dino/GoogleDinoGameController.h"
#include "blocks/board/tests/BlocksFixture.h"

namespace KIVO::testing {
namespace {

using Dino = GoogleDinoGameController;

class DinoGameTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    engine::GameObject* host = engine::GameObject::Create("Host");
    // The game's Update asks CourseState::Instance() for the status, so a test without this
    // component would never see a drawn screen.
    courseState = host->AddComponent<CourseState>();
    engine::GameObject* board = Load("boards/block-dino-board");
    // The lines below dereference the board, so the set-up must stop here when it did not load.
    ASSERT_TRUE(board);
    game = board->transform()->Find("Modules/DinoGame")->gameObject()->GetComponent<Dino>();
    lcd = board->transform()->Find("Modules/LCD_A4_A5")->gameObject()->GetComponent<LCD>();
    ASSERT_TRUE(game && lcd);
  }
  static void Frame() { engine::Loop::Tick(0.02); }
  void Play() {
    // The status alone draws nothing; the frame after it runs Update once, so the screen is ready
    // when Play returns.
    courseState->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
    Frame();
  }
  // The screen's rows from the top, each without its line break.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const std::string text = lcd->displayText();
    // Only text that ends in a line break becomes a row. A full screen gives four rows, but an LCD
    // not yet drawn on gives none, so Rows()[3] may be read only after a playing frame.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      rows.push_back(text.substr(at, end - at));
    return rows;
  }
  // Pads with spaces to the full 20 columns; marks must not be longer than that, since the count
  // of spaces is unsigned.
  static std::string Row(const std::string& marks) { return marks + std::string(20 - marks.size(), ' '); }

  CourseState* courseState = nullptr;
  Dino* game = nullptr;
  LCD* lcd = nullptr;
  engine::LogCapture log;
};

TEST_F(DinoGameTest, WithNoObjectsAPlayingProgramShowsFourRowsOfTwentySpaces) {
  Play();
  // Four rows of 20 cells and a line break each: 4 × 21 = 84.
  EXPECT_EQ(lcd->displayText().size(), 84u);
  EXPECT_EQ(Rows(), std::vector<std::string>(4, std::string(20, ' ')));
  EXPECT_EQ(game->CachedLCD(), lcd);
  EXPECT_EQ(lcd->lineTexts, std::vector<std::string>(2, "")) << "the LCD's own rows are not changed";
}

TEST_F(DinoGameTest, TheDinosaurAndTheObstacleCharacters) {
  game->CreateObject(Dino::DINO);
  game->CreateObject(Dino::OBSTACLE);
  game->SetObjectPosition(Dino::OBSTACLE, 5, 0);
  Play();
  // The dinosaur is at (0, 0), so "K" is in the bottom row and "P" one above. The obstacle in
  // column 5 follows four blanks and shows as "y" because it is on row 0.
  EXPECT_EQ(Rows(), (std::vector<std::string>{Row(""), Row(""), Row("P"), Row("K    y")}));
  game->SetObjectPosition(Dino::OBSTACLE, 5, 1);
  game->SetObjectPosition(Dino::DINO, 19, 2);
  Frame();
  // The list runs from the top, so row 2 is its second entry: "K" stands there with "P" in row 3.
  // The obstacle, now on row 1, has changed from "y" to "z".
  EXPECT_EQ(Rows(), (std::vector<std::string>{Row("                   P"), Row("                   K"), Row("     z"), Row("")}));
  // This is the cell of the "P", one above the dinosaur's own position (19, 2).
  game->SetObjectPosition(Dino::OBSTACLE, 19, 3);
  Frame();
  EXPECT_EQ(Rows()[0], Row("                   P")) << "the dinosaur's characters win in a shared cell";
  game->SetObjectPosition(Dino::OBSTACLE, 3, -1);
  game->SetObjectPosition(Dino::DINO, 25, 7);
  Frame();
  EXPECT_EQ(Rows(), std::vector<std::string>(4, std::string(20, ' '))) << "cells off the screen are not drawn";
}

TEST_F(DinoGameTest, ObjectsAreCreatedOnceMovedOnlyOnceCreatedAndClamped) {
  // Both calls find no created cell and must leave the start values alone.
  game->SetObjectPosition(Dino::DINO, 4, 4);
  game->ChangeObjectPosX(Dino::OBSTACLE, 3);
  EXPECT_EQ(std::vector<int>({game->dinoPosX, game->dinoPosY, game->obstaclePosX, game->obstaclePosY}),
            std::vector<int>({-1, -1, -1, -1})) << "nothing is created yet";
  game->CreateObject(Dino::OBSTACLE);
  // Type 2 is neither object, so this must create nothing; the check of hasCreatedDino below would
  // show it if it did.
  game->CreateObject(2);
  EXPECT_EQ(game->obstaclePosX, 19);
  EXPECT_FALSE(game->hasCreatedDino);
  game->SetObjectPosition(Dino::OBSTACLE, 7, 2);
  game->CreateObject(Dino::OBSTACLE);
  EXPECT_EQ(game->obstaclePosX, 7) << "an existing object stays";
  struct Case {
    bool horizontal;
    int from, by, to;
  };
  // Each row is start, step and expected end. The steps of INT32_MIN and INT32_MAX would overflow
  // a 32-bit sum from 20 or give a wrong end; 20 + INT32_MAX must stay at 20, and 0 + INT32_MIN
  // must stop at -1.
  for (const Case& c : std::initializer_list<Case>{{true, 19, -25, -1}, {true, 19, 1, 20}, {true, 19, 5, 20},
                                                   {true, 0, -1, -1}, {true, 3, 2, 5}, {true, 0, INT32_MIN, -1},
                                                   {true, 20, INT32_MAX, 20}, {false, 0, -3, -1}, {false, 3, 1, 4},
                                                   {false, 3, 9, 4}, {false, 2, -1, 1}}) {
    SCOPED_TRACE(std::to_string(c.from) + (c.horizontal ? " x+" : " y+") + std::to_string(c.by));
    // The start is set directly, which is what allows a row to begin at 20, outside the screen.
    game->SetObjectPosition(Dino::OBSTACLE, c.horizontal ? c.from : 0, c.horizontal ? 0 : c.from);
    if (c.horizontal) game->ChangeObjectPosX(Dino::OBSTACLE, c.by);
    else game->ChangeObjectPosY(Dino::OBSTACLE, c.by);
    EXPECT_EQ(c.horizontal ? game->obstaclePosX : game->obstaclePosY, c.to);
  }
  game->SetObjectPosition(Dino::OBSTACLE, 40, -9);
  EXPECT_EQ(game->obstaclePosX, 40) << "a set position is not clamped";
  game->DestroyObject(Dino::OBSTACLE);
  EXPECT_EQ(std::vector<int>({game->obstaclePosX, game->obstaclePosY}), std::vector<int>({-1, -1}));
  EXPECT_FALSE(game->hasCreatedObstacle);
  game->CreateObject(Dino::OBSTACLE);
  EXPECT_EQ(game->obstaclePosX, 19) << "created again at its start";
}

TEST_F(DinoGameTest, TheCollisionTruthTable) {
  game->CreateObject(Dino::DINO);
  game->CreateObject(Dino::OBSTACLE);
  struct Case {
    int dinoX, dinoY, obstacleX, obstacleY;
    int subject, opponent;
    bool contact;  // the answer when asked with true; asked with false it is the opposite
  };
  // The rows come in three groups by opponent: the other object, the screen edge (1) and the
  // ground (2). For the first, an obstacle on the dinosaur's row or the one above touches; with
  // the dinosaur on row 1, an obstacle on row 0 matches neither 1 nor 2.
  for (const Case& c : std::initializer_list<Case>{
           {4, 0, 4, 0, 0, 0, true},     // the "K" cell
           {4, 0, 4, 1, 0, 0, true},     // the head row, "P"
           {4, 0, 4, 2, 0, 0, false},
           {4, 1, 4, 0, 0, 0, false},    // below the dinosaur
           {4, 0, 5, 0, 0, 0, false},
           {0, 0, -1, 0, 1, 1, true},    // off the screen on the left
           {0, 0, 20, 0, 1, 1, true},
           {0, 0, 19, 0, 1, 1, false},
           {-1, 0, 3, 0, 0, 1, true},
           {0, 0, 3, 0, 0, 2, true},     // on the ground
           {0, 1, 3, 0, 0, 2, false},
           {0, 0, 3, -1, 1, 2, true},
           {0, 0, 3, 3, 1, 2, false},
       }) {
    SCOPED_TRACE(std::to_string(c.subject) + " vs " + std::to_string(c.opponent) + " at dino " +
                 std::to_string(c.dinoX) + "," + std::to_string(c.dinoY) + " obstacle " + std::to_string(c.obstacleX) +
                 "," + std::to_string(c.obstacleY));
    // Both objects were created above, without which these calls would be ignored and each row
    // would test the same start positions.
    game->SetObjectPosition(Dino::DINO, c.dinoX, c.dinoY);
    game->SetObjectPosition(Dino::OBSTACLE, c.obstacleX, c.obstacleY);
    EXPECT_EQ(game->CheckCollision(c.subject, c.opponent, true), c.contact);
    EXPECT_EQ(game->CheckCollision(c.subject, c.opponent, false), !c.contact);
  }
  game->SetObjectPosition(Dino::DINO, 4, 0);
  game->SetObjectPosition(Dino::OBSTACLE, 4, 0);
  EXPECT_FALSE(game->CheckCollision(1, 0, true)) << "the obstacle against the dinosaur is never a contact";
  // Both states give false here, unlike the table, where one of the two answers is always true:
  // the early return comes before the comparison with collisionState.
  EXPECT_FALSE(game->CheckCollision(1, 0, false));
  // From x 19, −25 gives −1: off the screen.
  game->SetObjectPosition(Dino::OBSTACLE, 19, 0);
  game->ChangeObjectPosX(Dino::OBSTACLE, -25);
  EXPECT_TRUE(game->CheckCollision(1, 1, true));
  // Checked before the unknown pairs, so it shows that the whole table and the obstacle's test
  // against the dinosaur gave no warning.
  EXPECT_TRUE(log.Lines().empty());
  // The first two pairs have an unknown subject, the last two a known subject with an opponent
  // just outside 0 to 2. The warning has the same text for both kinds.
  for (auto [subject, opponent] : std::initializer_list<std::pair<int, int>>{{2, 0}, {-1, 1}, {0, 3}, {1, -1}}) {
    // Without clearing, the warning of the first pair would satisfy the check for the later ones.
    log.Clear();
    EXPECT_FALSE(game->CheckCollision(subject, opponent, true));
    EXPECT_FALSE(game->CheckCollision(subject, opponent, false));
    EXPECT_TRUE(log.Contains("subjectType is not 0 or 1")) << subject << " " << opponent;
  }
}

TEST_F(DinoGameTest, DrawsOnlyWhileAProgramPlaysAndTheLcdIsActive) {
  game->CreateObject(Dino::DINO);
  // No status has been set yet, so this frame runs before any program plays.
  Frame();
  EXPECT_EQ(lcd->displayText(), "") << "Stop: nothing drawn";
  courseState->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Pause);
  Frame();
  EXPECT_EQ(lcd->displayText(), "") << "Pause: nothing drawn";
  Play();
  EXPECT_EQ(Rows()[3], Row("K"));
  // The print goes through the LCD's other Write, with a position; the next frame's full screen
  // must take its place.
  lcd->Write(0, 0, "Hello");
  Frame();
  EXPECT_EQ(Rows()[3], Row("K")) << "a print is replaced in the next frame";
  courseState->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Pause);
  // The move itself works while paused; only the drawing waits. The new column 3 is first drawn by
  // the Play below.
  game->SetObjectPosition(Dino::DINO, 3, 0);
  Frame();
  EXPECT_EQ(Rows()[3], Row("K")) << "paused: the screen stays as drawn";
  Play();
  // The dinosaur moves to column 6 while the LCD is inactive. Activating it again draws nothing by
  // itself, so column 3 is still shown until the next frame.
  lcd->gameObject()->SetActive(false);
  game->SetObjectPosition(Dino::DINO, 6, 0);
  Frame();
  lcd->gameObject()->SetActive(true);
  EXPECT_EQ(Rows()[3], Row("   K")) << "an inactive LCD is not drawn on";
  Frame();
  EXPECT_EQ(Rows()[3], Row("      K"));
}

TEST_F(DinoGameTest, ABoardWithoutAnLcdGivesNothingToDrawOn) {
  engine::Object::Destroy(lcd->gameObject());
  // This frame runs before Play, where Update returns ahead of the LCD lookup, so no reference to
  // the destroyed LCD was cached earlier.
  Frame();
  game->CreateObject(Dino::DINO);
  Play();
  Frame();
  EXPECT_EQ(game->CachedLCD(), nullptr);
}

}  // namespace
}  // namespace KIVO::testing
