// The localisation table.
#include "platform/device/i18n/Localization.h"

#include <algorithm>
#include <map>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/i18n/Csv.h"
#include "platform/device/i18n/Localize.h"

namespace engine {

namespace {

// The pack's 13 languages and their codes. English carries its region: the hosted editors ask for
// "en-US" and pick a language by its first two letters.
struct LanguageCode {
  std::string_view name;
  std::string_view code;
};
// Names are matched exactly, so a header such as "English (US)" gets no code from this table.
constexpr LanguageCode LANGUAGE_CODES[] = {
    {"English", "en-US"}, {"Korean", "ko"},     {"Russian", "ru"},    {"Spanish", "es"}, {"Chinese", "zh"},
    {"Vietnamese", "vi"}, {"Japanese", "ja"},   {"Malay", "ms"},      {"Indonesian", "id"}, {"Hindi", "hi"},
    {"German", "de"},     {"French", "fr"},     {"Portuguese", "pt"},
};

// The language a fresh table starts in when the pack has it; otherwise its first column.
constexpr std::string_view DEFAULT_LANGUAGE = "English";

struct Language {
  std::string name;
  std::string code;
  // A disabled language keeps its column and texts, but MakeCurrent refuses it.
  bool enabled = true;
};

struct Table {
  // The position in this list is also the position in each term's texts, so languages are only
  // appended; reordering them would mix up the translations.
  std::vector<Language> languages;                      // column order
  std::map<std::string, std::vector<std::string>, std::less<>> terms;  // key -> text per language
  // -1 means that no language is chosen; the getters then give "".
  int current = -1;                                     // index into languages
};

// The single table behind all Localization calls. The registered hook drops the onLanguageChanged
// listeners on Loop::Reset, so none of them outlives the table it was added for.
Table& State() {
  static ResetOnLoop<Table> table([] { Loop::AddResetHook([] { Localization::onLanguageChanged.RemoveAllListeners(); }); });
  return *table;
}

// The CSV reader takes off only a CR that stands directly before LF. A header ending in
// "English\r\r\n" still yields "English\r", which would otherwise become a language of its own.
std::string StripTrailingCr(std::string s) {
  while (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

// "English (US)" and "English [en]" name the language "English".
std::string_view WithoutRegion(std::string_view name) {
  // For "English (US)" the cut is at 8, leaving "English " with a space that the loop below
  // removes.
  size_t cut = name.find_first_of("([");
  if (cut == std::string_view::npos) return name;
  name = name.substr(0, cut);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// Without a hyphen, find gives npos and substr keeps the whole code.
std::string_view WithoutRegionCode(std::string_view code) { return code.substr(0, code.find('-')); }

int IndexOfLanguage(const Table& table, std::string_view name) {
  for (size_t i = 0; i < table.languages.size(); ++i) {
    if (table.languages[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Maps each header column to a language index, adding languages the table does not have yet.
std::vector<int> ColumnsOf(Table& table, const CsvRow& header) {
  // Entry 0 belongs to header column 1, because column 0 holds the keys. Two headers with the same
  // name share one index, so the later column's text wins.
  std::vector<int> columns;
  for (size_t c = 1; c < header.size(); ++c) {
    std::string name = StripTrailingCr(header[c]);
    if (name.empty()) {
      // The -1 holds the place of an unnamed column; skipping it would shift all texts to its
      // right into the wrong language.
      columns.push_back(-1);
      continue;
    }
    int index = IndexOfLanguage(table, name);
    if (index < 0) {
      table.languages.push_back({name, Localization::CodeOfLanguage(name), true});
      index = static_cast<int>(table.languages.size()) - 1;
    }
    columns.push_back(index);
  }
  return columns;
}

// Keeps a valid choice, then tries the default language, then the first column; a table without
// languages stays at -1.
void ChooseInitialLanguage(Table& table) {
  if (table.current >= 0 && table.current < static_cast<int>(table.languages.size())) return;
  int preferred = IndexOfLanguage(table, DEFAULT_LANGUAGE);
  table.current = preferred >= 0 ? preferred : (table.languages.empty() ? -1 : 0);
}

bool MakeCurrent(int index) {
  Table& table = State();
  if (index < 0 || !table.languages[index].enabled) return false;
  // The index must change before the components are refreshed, since GetTranslation reads it.
  // Listeners run last and so find the texts already updated. Choosing the current language again
  // repeats both steps.
  table.current = index;
  Localization::LocalizeAll();
  Localization::onLanguageChanged.Invoke();
  return true;
}

}  // namespace

std::string Localization::CodeOfLanguage(std::string_view name) {
  for (const auto& entry : LANGUAGE_CODES) {
    if (entry.name == name) return std::string(entry.code);
  }
  return "";
}

// Merges the text into the table, or starts from an empty one when replace is set. Gives the
// number of rows with a key, so a key listed twice counts twice and its later texts win. It does
// not call LocalizeAll or onLanguageChanged itself.
int Localization::ImportCsv(std::string_view text, bool replace, char separator) {
  Table& table = State();
  std::vector<CsvRow> rows = ReadCsv(text, separator);
  // Remembered by name, because the new header may order its languages differently: Korean may
  // move from index 1 to 0. If the language is gone, the lookup gives -1 and ChooseInitialLanguage
  // decides.
  std::string kept = currentLanguage();
  if (replace) table = Table{};
  if (rows.empty()) return 0;
  std::vector<int> columns = ColumnsOf(table, rows.front());
  if (replace) table.current = IndexOfLanguage(table, kept);
  int keys = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (row.empty() || row[0].empty()) continue;
    auto& texts = table.terms[row[0]];
    // New languages start as "" for this key. Keys that this text does not mention keep their
    // shorter list, which GetTranslation allows for.
    texts.resize(table.languages.size());
    // A short row leaves the remaining languages as they were, and cells beyond the header are
    // ignored.
    for (size_t c = 0; c + 1 < row.size() && c < columns.size(); ++c) {
      if (columns[c] >= 0) texts[columns[c]] = row[c + 1];
    }
    ++keys;
  }
  ChooseInitialLanguage(table);
  return keys;
}

std::string Localization::currentLanguage() {
  const Table& table = State();
  return table.current >= 0 ? table.languages[table.current].name : "";
}

std::string Localization::currentLanguageCode() {
  const Table& table = State();
  return table.current >= 0 ? table.languages[table.current].code : "";
}

bool Localization::SetCurrentLanguage(std::string_view name) {
  int index = IndexOfLanguage(State(), StripTrailingCr(std::string(name)));
  // A text that is no language name is tried as a code, so "ko" selects Korean.
  if (index < 0) return SetCurrentLanguageCode(name);
  return MakeCurrent(index);
}

bool Localization::SetCurrentLanguageCode(std::string_view code) {
  const Table& table = State();
  // Languages without a known code store "", so an empty code would otherwise select the first of
  // them.
  if (code.empty()) return false;
  for (size_t i = 0; i < table.languages.size(); ++i) {
    if (table.languages[i].code == code) return MakeCurrent(static_cast<int>(i));
  }
  return false;
}

std::vector<std::string> Localization::GetAllLanguageCodes(bool includeRegions, bool skipDisabled) {
  std::vector<std::string> codes;
  for (const auto& language : State().languages) {
    if ((skipDisabled && !language.enabled) || language.code.empty()) continue;
    // Without regions "en-US" becomes "en"; a code already listed is not added again, and column
    // order is kept.
    std::string code(includeRegions ? language.code : WithoutRegionCode(language.code));
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

std::vector<std::string> Localization::GetAllLanguages(bool skipDisabled) {
  std::vector<std::string> names;
  for (const auto& language : State().languages) {
    if (!skipDisabled || language.enabled) names.push_back(language.name);
  }
  return names;
}

bool Localization::HasLanguage(std::string_view name, bool ignoreRegion, bool skipDisabled) {
  std::string wanted = StripTrailingCr(std::string(name));
  for (const auto& language : State().languages) {
    if (skipDisabled && !language.enabled) continue;
    if (language.name == wanted) return true;
    // The region is cut from both names, so "English (US)" matches "English [en]".
    // SetCurrentLanguage does not do this, so a match here does not mean that the same name can be
    // selected.
    if (ignoreRegion && WithoutRegion(language.name) == WithoutRegion(wanted)) return true;
  }
  return false;
}

// The two flags have no effect. "" stands for a missing key as well as for an empty text; HasTerm
// tells the two apart.
std::string Localization::GetTranslation(std::string_view key, bool, bool) {
  const Table& table = State();
  auto it = table.terms.find(key);
  if (it == table.terms.end() || table.current < 0) return "";
  const auto& texts = it->second;
  return table.current < static_cast<int>(texts.size()) ? texts[table.current] : "";
}

bool Localization::HasTerm(std::string_view key) { return State().terms.contains(key); }

void Localization::LocalizeAll() {
  // Held as Refs: a text setter may add components, or end some before their turn comes.
  const std::vector<Localize*>& all = Localize::Live();
  // Components added during the pass are not in this copy and are not visited by it.
  std::vector<Ref<Localize>> live(all.begin(), all.end());
  for (const Ref<Localize>& localize : live) {
    if (localize) localize->OnLocalize();
  }
}

}  // namespace engine
