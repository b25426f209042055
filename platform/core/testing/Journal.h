// The test recorder: hooks, handlers and probes note what happened, one line each, and the test reads
// the lines back in order. One journal per test program; fixtures clear it in SetUp.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The lines so far; the journal starts again empty.
inline std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }

}  // namespace engine::testing
