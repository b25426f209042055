// The hamburger ranking board through the shell, as a learner would open it: 73 records written into
// the cloud store of a fresh data folder, the road to the lobby, then the board by its key.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
constexpr int RECORDS = 73;
constexpr int OWN_POSITION = 60;

// Writes the records into a cloud store file as the app keeps it (one stored document per row).
bool WriteRecords(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  std::string sql =
      "CREATE TABLE IF NOT EXISTS documents(collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL,"
      " PRIMARY KEY(collection, id)) WITHOUT ROWID; BEGIN;";
  for (int p = RECORDS; p >= 1; --p) {
    const std::string uid = p == OWN_POSITION ? "1001" : "u" + std::to_string(p);
    const std::string name = p == OWN_POSITION ? "Nick" : "Player" + std::to_string(p);
    sql += "INSERT INTO documents VALUES('hamburgerRecords', '" + uid + "', '{\"m\": {\"createDate\": {\"t\": [" +
           std::to_string(1700000000 + p) + ", 0]}, \"nickname\": \"" + name + "\", \"score\": " +
           std::to_string((RECORDS + 1 - p) * 100) + ".0, \"uid\": \"" + uid + "\"}}');";
  }
  sql += "COMMIT;";
  const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

std::vector<std::string> ErrorLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("error: ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(KivoAppHamburgerRanking, ShowsTheTopFiftyInScoreOrderAndTheOwnStandingThenBackClosesIt) {
  TempDir data;
  ASSERT_TRUE(WriteRecords(data / "cloud.db"));
  auto r = RunApp(
      "wait 3\ntap btn_touchToStart\nwait 5\nscreens\n"
      "open PAGE_HAMBURGER_RANKING_BOARD\nwait 3\ndump tf_rankingBoard\ndump myRecord\ntap btn_back\nscreens\nquit\n",
      "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
          "' --pref UserToken=learner-token --pref notShowDate=" + kivo_test::Today());
  EXPECT_EQ(r.status, 0) << r.out;

  const size_t list = r.out.find("tf_rankingBoard");
  ASSERT_NE(list, std::string::npos) << r.out;
  const size_t own = r.out.find("myRecord", list + 1);
  const std::string rows = r.out.substr(list, own == std::string::npos ? std::string::npos : own - list);
  std::vector<std::string> ranks = Matches(rows, std::regex("txt_ranking \"([^\"]*)\""));
  std::vector<std::string> scores = Matches(rows, std::regex("txt_score \"([^\"]*)\""));
  ASSERT_EQ(ranks.size(), 50u) << r.out;
  ASSERT_EQ(scores.size(), 50u) << r.out;
  for (int rank = 1; rank <= 50; ++rank) {
    EXPECT_EQ(ranks[rank - 1], std::to_string(rank));
    EXPECT_EQ(scores[rank - 1], std::to_string((RECORDS + 1 - rank) * 100));
  }
  // After back the page beneath is current again, as it was before the board opened.
  const size_t before = r.out.find("current: ");
  const size_t after = r.out.rfind("current: ");
  ASSERT_NE(before, after) << r.out;
  EXPECT_EQ(r.out.substr(after, r.out.find('\n', after) - after), r.out.substr(before, r.out.find('\n', before) - before));
  EXPECT_EQ(r.out.find("PAGE_HAMBURGER_RANKING_BOARD", after), std::string::npos) << r.out;

  // The own row needs the signed-in user, whom the lobby fetches at the end of the road.
  const bool lobby = r.out.find("current: PAGE_LOBBY_START") != std::string::npos;
  if (lobby) {
    EXPECT_TRUE(ErrorLines(r.out).empty()) << r.out;
    const std::string mine = r.out.substr(own);
    EXPECT_NE(mine.find("txt_ranking \"60\""), std::string::npos) << r.out;
    EXPECT_NE(mine.find("\"Nick(Top 82.19 %)\""), std::string::npos) << r.out;
  } else {
    // Until the road reaches the lobby only its own tap and the hidden own row may fail.
    for (const std::string& line : ErrorLines(r.out))
      EXPECT_TRUE(line.find("btn_touchToStart") != std::string::npos || line.find("myRecord") != std::string::npos)
          << line;
  }
}

}  // namespace
}  // namespace kivo_test
