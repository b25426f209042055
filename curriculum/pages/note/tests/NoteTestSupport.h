// The learning note's page tests: the shipped note template on the page host, over a local document
// database and a media store in a fresh data folder, learner "u1" in class room s1/c1, with probes in
// place of the toast, the two-button alert and the media choice so that their arguments can be read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/testing/PageHost.h"
#include "platform/cloud/Cloud.h"
#include "platform/core/values/Args.h"

namespace Curriculum::testing {

class NotePage : public PageHost {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the note of first_steps / unitKey (shown unless asked not to) and waits for its loading.
  SubPage_LearningNoteTemplate* Open(const std::string& unitKey = "first_steps_u01", bool show = true);
  bool Loaded() const;
  Controller_LearningNoteTemplate* Controller() const;
  Model_LearningNoteTemplate* Model() const;
  // Types into the note as the learner would: focus, text, end of editing.
  void Type(const std::string& text);
  // Destroys the page and runs the frames of its save.
  void DestroyPage();

  static std::vector<engine::cloud::StoredDocument> Notes();
  static void StoreNote(const std::string& id, engine::cloud::ValueMap fields);
  // The arguments of each toast shown, in order.
  static std::vector<engine::Args> Toasts();
  static std::string Text(const char* key);
  static std::string Fixture(const std::string& name);
  // Every regular file below the data folder.
  std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& dir) const;

  std::filesystem::path dir;
};

}  // namespace Curriculum::testing
