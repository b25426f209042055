/*
 * Checks the localisation table through its static interface: a test imports a pack, switches the
 * language, then reads texts, names and codes back. The table is shared by the whole program, so
 * the fixture resets the loop around each test. FullPack builds texts that name their own key and
 * column, which shows exactly which cell a lookup read, and LogCapture shows that unknown keys and
 * languages log nothing.
 */
#include "platform/device/i18n/Localization.h"

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace engine {
namespace {

const std::vector<std::string> LANGUAGES = {"English", "Korean",     "Russian", "Spanish", "Chinese",
                                            "Vietnamese", "Japanese", "Malay",   "Indonesian", "Hindi",
                                            "German",  "French",     "Portuguese"};

// A pack with every language column; the text of key k in language i is "k@i".
std::string FullPack(const std::vector<std::string>& keys) {
  // For the key "a" the row starts "a,a@0,a@1", so with Korean current "a" reads "a@1". Keys are
  // written without quotes and must hold no comma, quote or line break.
  std::string csv = "Key";
  for (const auto& name : LANGUAGES) csv += "," + name;
  csv += "\r\n";
  for (const auto& key : keys) {
    csv += key;
    for (size_t i = 0; i < LANGUAGES.size(); ++i) csv += "," + key + "@" + std::to_string(i);
    csv += "\r\n";
  }
  return csv;
}

class LocalizationTest : public ::testing::Test {
 protected:
  // MissingKeyOrTextGivesEmptyAndLogsNothing relies on this reset to begin with no pack imported.
  void SetUp() override { Loop::Reset(); }
  void TearDown() override { Loop::Reset(); }
};

TEST_F(LocalizationTest, ReadsAllThirteenLanguagesWithTheirCodes) {
  EXPECT_EQ(Localization::ImportCsv(FullPack({"button_ok", "button_cancel"})), 2);
  EXPECT_EQ(Localization::GetAllLanguages(), LANGUAGES);
  EXPECT_EQ(Localization::GetAllLanguageCodes(),
            (std::vector<std::string>{"en-US", "ko", "ru", "es", "zh", "vi", "ja", "ms", "id", "hi", "de", "fr", "pt"}));
  EXPECT_EQ(Localization::GetAllLanguageCodes(false).front(), "en");
  // No language has been chosen yet, so the first column is the current one.
  EXPECT_EQ(Localization::currentLanguage(), "English");
  EXPECT_EQ(Localization::currentLanguageCode(), "en-US");
  for (size_t i = 0; i < LANGUAGES.size(); ++i) {
    SCOPED_TRACE(LANGUAGES[i]);
    ASSERT_TRUE(Localization::SetCurrentLanguage(LANGUAGES[i]));
    EXPECT_EQ(Localization::GetTranslation("button_cancel"), "button_cancel@" + std::to_string(i));
  }
}

TEST_F(LocalizationTest, QuotedTextsKeepCommasQuotesAndLineBreaks) {
  Localization::ImportCsv("Key,English,Korean\r\n"
                          "multi,\"Line one,\r\nline \"\"two\"\"\",\"첫째\n둘째\"\r\n");
  EXPECT_EQ(Localization::GetTranslation("multi"), "Line one,\r\nline \"two\"");
  Localization::SetCurrentLanguage("Korean");
  EXPECT_EQ(Localization::GetTranslation("multi"), "첫째\n둘째");
}

TEST_F(LocalizationTest, ReplaceDropsOldKeysAndMergeKeepsThem) {
  Localization::ImportCsv(FullPack({"old_key"}));
  Localization::SetCurrentLanguage("Korean");
  Localization::ImportCsv(FullPack({"new_key"}), true);
  EXPECT_EQ(Localization::GetTranslation("old_key"), "");
  EXPECT_FALSE(Localization::HasTerm("old_key"));
  EXPECT_EQ(Localization::GetTranslation("new_key"), "new_key@1");
  EXPECT_EQ(Localization::currentLanguage(), "Korean");  // the language survives a reload

  // Korean is the first text column here but the second in the earlier pack: columns are matched
  // by language name, not by position. So new_key@1 gives way to the merged text while English
  // keeps new_key@0.
  Localization::ImportCsv("Key,Korean\nextra,추가\nnew_key,바뀜\n", false);
  EXPECT_EQ(Localization::GetTranslation("extra"), "추가");
  EXPECT_EQ(Localization::GetTranslation("new_key"), "바뀜");
  Localization::SetCurrentLanguage("English");
  EXPECT_EQ(Localization::GetTranslation("new_key"), "new_key@0");
  EXPECT_EQ(Localization::GetTranslation("extra"), "");
}

TEST_F(LocalizationTest, MissingKeyOrTextGivesEmptyAndLogsNothing) {
  LogCapture log;
  EXPECT_EQ(Localization::GetTranslation("anything"), "");  // no pack yet
  // The row has two fields for three columns, so Korean has no text for this key; the lookup gives
  // "" and does not fall back to English.
  Localization::ImportCsv("Key,English,Korean\nshort,only english\n");
  EXPECT_EQ(Localization::GetTranslation("nope"), "");
  Localization::SetCurrentLanguage("Korean");
  EXPECT_EQ(Localization::GetTranslation("short"), "");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, TrailingCarriageReturnIsStrippedFromNames) {
  Localization::ImportCsv("Key,English,Korean\r");  // a lone CR before the end
  EXPECT_EQ(Localization::GetAllLanguages(), (std::vector<std::string>{"English", "Korean"}));
  // The name passed in is stripped as the header's is, so either side may carry the stray CR.
  EXPECT_TRUE(Localization::SetCurrentLanguage("Korean\r"));
  EXPECT_EQ(Localization::currentLanguage(), "Korean");
}

TEST_F(LocalizationTest, SwitchesByNameOrCodeAndIgnoresUnknownOnes) {
  Localization::ImportCsv(FullPack({"k"}));
  LogCapture log;
  EXPECT_TRUE(Localization::SetCurrentLanguageCode("ko"));
  EXPECT_EQ(Localization::currentLanguage(), "Korean");
  EXPECT_TRUE(Localization::SetCurrentLanguage("en-US"));  // a code is accepted where a name is
  EXPECT_EQ(Localization::currentLanguage(), "English");
  // Names and codes match whole and by case: "en" is only the start of "en-US", and "EN-US" and
  // "english" differ in case alone.
  for (const char* unknown : {"Klingon", "en", "", "EN-US", "english"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(Localization::SetCurrentLanguage(unknown));
    EXPECT_FALSE(Localization::SetCurrentLanguageCode(unknown));
    EXPECT_EQ(Localization::currentLanguage(), "English");
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, FirstCodeStartingWithTwoLettersIsFound) {
  Localization::ImportCsv(FullPack({"k"}));
  int changes = 0;
  Localization::onLanguageChanged.AddListener([&] { ++changes; });
  ASSERT_TRUE(Localization::SetCurrentLanguageCode("ko"));
  // Drops the switch to Korean from the count, so that the check below sees one switch only.
  changes = 0;
  // How the web view host picks a language from a page's "en".
  std::string chosen;
  for (const auto& code : Localization::GetAllLanguageCodes(true)) {
    // With 0 as its start, rfind can match only at the front, which makes this a prefix test; the
    // first match in column order wins.
    if (code.rfind("en", 0) == 0) {
      chosen = code;
      break;
    }
  }
  EXPECT_EQ(chosen, "en-US");
  EXPECT_TRUE(Localization::SetCurrentLanguageCode(chosen));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Localization::currentLanguage(), "English");
  // Setting "en-US" where a language is expected fires once too.
  ASSERT_TRUE(Localization::SetCurrentLanguageCode("ko"));
  changes = 0;
  EXPECT_TRUE(Localization::SetCurrentLanguage("en-US"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Localization::currentLanguageCode(), "en-US");
}

TEST_F(LocalizationTest, HasLanguageMayIgnoreTheRegion) {
  Localization::ImportCsv("Key,English,Portuguese (Brazil)\n");
  EXPECT_TRUE(Localization::HasLanguage("English"));
  EXPECT_TRUE(Localization::HasLanguage("English\r"));
  // The region may stand on either side: "English (US)" finds the column "English", and
  // "Portuguese" finds "Portuguese (Brazil)". With ignoreRegion false both miss.
  EXPECT_TRUE(Localization::HasLanguage("English (US)"));
  EXPECT_FALSE(Localization::HasLanguage("English (US)", false));
  EXPECT_TRUE(Localization::HasLanguage("Portuguese"));
  EXPECT_FALSE(Localization::HasLanguage("Portuguese", false));
  EXPECT_FALSE(Localization::HasLanguage("Korean"));
}

TEST_F(LocalizationTest, MalformedPacksDoNotBreakTheTable) {
  Localization::ImportCsv(FullPack({"k"}));
  EXPECT_EQ(Localization::ImportCsv("", false), 0);
  // The count is 1 for only_key, as the row with an empty key is skipped. The header names no
  // language, so only_key gets no text.
  EXPECT_EQ(Localization::ImportCsv("Key\nonly_key\n,no key\n", false), 1);
  EXPECT_EQ(Localization::ImportCsv("Key,English\nk,\"unterminated", false), 1);
  EXPECT_EQ(Localization::GetTranslation("k"), "unterminated");
  EXPECT_EQ(Localization::GetTranslation("only_key"), "");
}

}  // namespace
}  // namespace engine
