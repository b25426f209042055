// The store of map numbers already played on this device, per competition and match type, kept as
// compact JSON in the preference "VoltiadRandomNumberByLevel" (members in a fixed order, a missing
// member an empty list), and the draw of the next map number that avoids them while some are left.
#pragma once

#include <string>
#include <vector>

namespace Voltiad {

inline constexpr const char* RANDOM_NUMBER_PREF = "VoltiadRandomNumberByLevel";

class VoltiadRandomNumberByMatch {
 public:
  std::vector<int> training, school, qualifying, state, final;

  // The list of the match type; for any other type a fresh empty list outside the store.
  std::vector<int>& GetNumberList(const std::string& matchType);
  bool operator==(const VoltiadRandomNumberByMatch&) const = default;

 private:
  std::vector<int> unlisted_;
};

class VoltiadRandomNumberByLevel {
 public:
  VoltiadRandomNumberByMatch primaryNumberList, secondaryNumberList, onlineNumberList;

  // The lists of competition 1, 2 or 3; none for any other id.
  VoltiadRandomNumberByMatch* GetMatchRandomNumberList(int competitionId);
  std::string ToJson() const;
  // The store of the text; unreadable text gives an empty store (logged), a member that is missing
  // or not a list of whole numbers an empty list.
  static VoltiadRandomNumberByLevel FromJson(const std::string& text);
  // The stored preference, or an empty store when there is none.
  static VoltiadRandomNumberByLevel Load();
  void Save() const;
  bool operator==(const VoltiadRandomNumberByLevel&) const = default;
};

// A map number among 0 to mapCount - 1 (mapCount at most 5) that is not among played while fewer
// than mapCount numbers were played; any of them once mapCount or more were. Draws from engine::Random.
int GetRandomNumber(const std::vector<int>& played, int mapCount = 5);

}  // namespace Voltiad
