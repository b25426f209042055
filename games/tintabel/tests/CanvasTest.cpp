/*
 * Feeds lists of colour codes to the two canvas controllers and checks cursor, cell colours,
 * recorded codes and the failure popup. On the grid of nine rows of nine, codes 1 to 12 paint a
 * cell and 0 starts a new line, which is absorbed when the row has just been filled. A colour past
 * the end of a row fails and ends the grid, after which the cursor stands still until ResetColor.
 * Controller_MyCanvas goes on recording the codes it ignores.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "games/tintabel/MissionCanvas.h"
#include "games/tintabel/MyCanvas.h"
#include "games/tintabel/tests/TintabelTestSupport.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO {
namespace {

using testing::TintabelTest;

constexpr int RESET = INT_MIN;  // in a code list: ResetColor of the controller

std::vector<int> Repeat(int code, int times) { return std::vector<int>(static_cast<size_t>(times), code); }
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class Canvas : public TintabelTest {
 protected:
  void Apply(Controller_MyCanvas* canvas, const std::vector<int>& codes) {
    for (int code : codes) {
      if (code == RESET) canvas->ResetColor();
      else canvas->SetColor(code, game);
    }
    Frames(3);  // the failed popup arrives
  }
  static engine::Color CellColor(Controller_MyCanvas* canvas, int cell) {
    return canvas->subPage_MyCanvas->pixelImages[static_cast<size_t>(cell)]->color;
  }
};

// The state expected after one code list. The two flags differ: a new line that runs off the last
// row ends the grid without a popup, while a colour too many does both. The recorded count covers
// each code since the last reset, painted or not.
struct CanvasCase {
  const char* name;
  std::vector<int> codes;
  int cursor;
  int cell;              // a cell to check ...
  int cellCode;          // ... painted in this code (11 for white)
  bool overGrid;         // the "overGrid" failure: play action once, popup 86
  bool isGridOver;
  size_t recorded;
};

TEST_F(Canvas, PaintsRecordsAndFailsAsTheRulesSay) {
  // Eight new lines lead from cell 0 to 72 and nine colours fill 72 to 80, so the cursor ends at
  // 81, one past the grid.
  const std::vector<int> lastCell = Join({Repeat(0, 8), Repeat(1, 9)});
  // An unknown code at column 8 leaves the cursor there and cell 8 white, yet it uses up the row's
  // last column, so the 2 after it fails. Ten colours followed by 2, 0, 3 keep the cursor at 9
  // while the record grows to 13.
  const std::vector<CanvasCase> cases = {
      {"nine colours, a new line, a colour", Join({Repeat(1, 9), {0, 2}}), 10, 9, 2, false, false, 11},
      {"ten colours", Repeat(1, 10), 9, 9, 11, true, true, 10},
      {"ten colours, then more", Join({Repeat(1, 10), {2, 0, 3}}), 9, 9, 11, true, true, 13},
      {"a new line from column 0", {0}, 9, 0, 11, false, false, 1},
      {"a new line from column 4", {1, 1, 1, 1, 0}, 9, 3, 1, false, false, 5},
      {"a new line from the ninth row, then colours", Join({Repeat(0, 9), {3, 3}}), 72, 72, 11, false, true, 11},
      {"the last cell, then a new line", Join({lastCell, {0}}), 81, 80, 1, false, false, 18},
      {"the last cell, then a colour", Join({lastCell, {2}}), 81, 80, 1, true, true, 18},
      {"the last cell, a new line, then a colour", Join({lastCell, {0, 2}}), 81, 80, 1, false, true, 19},
      {"a reset after a full row", Join({Repeat(1, 9), {RESET, 2}}), 1, 0, 2, false, false, 1},
      {"codes outside 0..12 paint nothing", {13, -1, 5}, 1, 0, 5, false, false, 3},
      {"an unknown code at column 8 ends the row", Join({Repeat(1, 8), {13, 2}}), 8, 8, 11, true, true, 10},
      {"grid over at column 8 ignores every later code", Join({Repeat(0, 8), Repeat(1, 8), {0, 2, 2}}), 80, 80, 11,
       false, true, 19},
  };
  for (const CanvasCase& c : cases) {
    SCOPED_TRACE(c.name);
    Controller_MyCanvas* canvas = MakeMyCanvas();
    ASSERT_EQ(canvas->subPage_MyCanvas->pixelImages.size(), 81u);
    // The game is shared by all cases, so its count of plays starts from zero for each.
    game->plays = 0;
    Apply(canvas, c.codes);
    EXPECT_EQ(canvas->GetCursor(), c.cursor);
    EXPECT_EQ(CellColor(canvas, c.cell), *TintabelCanvas::ColorOfCode(c.cellCode));
    EXPECT_EQ(canvas->GetIsGridOver(), c.isGridOver);
    EXPECT_EQ(canvas->GetMyMap().size(), c.recorded);
    EXPECT_EQ(game->plays, c.overGrid ? 1 : 0);
    EXPECT_EQ(PopupKeys(), c.overGrid ? std::vector<FRAME_KEY>{FRAME_KEY::POPUP_TINTABEL_FAILED} : std::vector<FRAME_KEY>{});
    if (c.overGrid) {
      EXPECT_NE(engine::ui::Dump().find("txt_message \"The painter went past the end of the row.\""), std::string::npos)
          << engine::ui::Dump();
    }
    // A popup left open would be listed by PopupKeys in the next case.
    UIManager::Instance()->CloseAllPopups();
    engine::Object::Destroy(canvas->gameObject());
    Frames(1);
  }
}

// The 0 after nine colours takes no cell, so thirteen codes fill cells 0 to 11 and tones[i]
// belongs to code i + 1. White in cell 10 looks the same as an unpainted cell; black landing in
// cell 11 shows that white did take one.
TEST_F(Canvas, TheTwelveColoursPaintTheirTonesAndAResetPaintsWhite) {
  const std::vector<std::array<int, 3>> tones = {
      {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 170, 0}, {255, 255, 0}, {170, 255, 0},
      {0, 255, 170}, {0, 170, 255}, {170, 0, 255}, {255, 0, 255}, {255, 255, 255}, {0, 0, 0}};
  Controller_MyCanvas* canvas = MakeMyCanvas();
  Apply(canvas, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12});
  const std::vector<int> cells = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  for (size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE(i + 1);
    auto [r, g, b] = tones[i];
    EXPECT_EQ(CellColor(canvas, cells[i]), engine::Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                                                    static_cast<uint8_t>(b)));
  }
  EXPECT_EQ(canvas->GetMyMap(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12}));
  canvas->ResetColor();
  for (int cell = 0; cell < 81; ++cell) ASSERT_EQ(CellColor(canvas, cell), engine::Color::white) << cell;
  EXPECT_EQ(canvas->GetCursor(), 0);
  EXPECT_TRUE(canvas->GetMyMap().empty());
}

// After nine colours the new line is absorbed, so code 12 paints cell 9 and the cursor is 10;
// InsertLine then moves it to the start of the next row, 18. The reset makes the ten colours begin
// at cell 0, so that the tenth goes past the row.
TEST_F(Canvas, TheMissionCanvasFollowsTheSameRulesWithoutARecord) {
  engine::GameObject* page = Make("Prefabs/Tintabel/SubPage_MissionCanvas");
  UIManager::Instance()->InitializeFrame(page->GetComponent<Frame>());
  auto* mission = page->GetComponent<Controller_MissionCanvas>();
  for (int code : Join({Repeat(4, 9), {0, 12}})) mission->SetColor(code);
  EXPECT_EQ(mission->GetCursor(), 10);
  EXPECT_EQ(mission->subPage_MissionCanvas->pixelImages[9]->color, engine::Color::black);
  mission->subPage_MissionCanvas->InsertLine();
  EXPECT_EQ(mission->GetCursor(), 18);
  mission->ResetColor();
  EXPECT_EQ(mission->GetCursor(), 0);
  for (int code : Repeat(1, 10)) mission->SetColor(code);
  Frames(3);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_TINTABEL_FAILED});
}

}  // namespace
}  // namespace KIVO
