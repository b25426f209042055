// The localisation table: texts by key in each language of the language pack, and the current
// language. Feature code imports the pack's CSV text, reads texts by key, and switches the language at
// run time; a switch re-localises every live Localize component and raises onLanguageChanged.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/events/Event.h"

namespace engine {

class Localization {
 public:
  // Reads a table whose first row is "Key" followed by one language name per column, and one text key
  // per further row. With replace the table is emptied first; otherwise rows add to it and replace
  // texts of the same key and language. Returns the number of keys read.
  static int ImportCsv(std::string_view text, bool replace = true, char separator = ',');

  // The current language's name ("English") and code ("en-US"); "" before any pack is imported.
  static std::string currentLanguage();
  static std::string currentLanguageCode();
  // A known language (its name, or its code) becomes current; the table then re-localises and
  // raises onLanguageChanged once, also when it was already current. Anything else changes nothing.
  static bool SetCurrentLanguage(std::string_view name);
  static bool SetCurrentLanguageCode(std::string_view code);

  // Codes of the imported languages in column order; without regions "en-US" reads "en".
  static std::vector<std::string> GetAllLanguageCodes(bool includeRegions = true, bool skipDisabled = true);
  static std::vector<std::string> GetAllLanguages(bool skipDisabled = true);
  // With ignoreRegion, "English (US)" and "English" name the same language.
  static bool HasLanguage(std::string_view name, bool ignoreRegion = true, bool skipDisabled = true);

  // The key's text in the current language; "" when the key or its text is missing. None of the
  // languages is written right to left and texts carry no parameters, so both flags change nothing.
  static std::string GetTranslation(std::string_view key, bool fixRtl = true, bool applyParameters = false);
  static bool HasTerm(std::string_view key);

  // Re-applies the current language to every live Localize component.
  static void LocalizeAll();

  // Raised after each language switch, once the texts are re-localised.
  static inline Event<> onLanguageChanged;

  // The code the table gives a language name: "en-US" for English, two letters for the others, "" for
  // a name it does not know.
  static std::string CodeOfLanguage(std::string_view name);
};

}  // namespace engine
