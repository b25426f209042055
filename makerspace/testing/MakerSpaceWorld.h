// Shared by the maker-space screen tests: the screen world on the copy of the shipped assets, with
// the maker-space popups that have no key of their own opened under stand-in keys (as a host would
// register them), pictures that come from the content source at its rate, and readers of the log
// and of the analytics events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/framework/FrameKey.h"
#include "app/screens/testing/ScreenFixture.h"
#include "platform/cloud/Analytics.h"

namespace KIVO::testing {

// Stand-in keys of the keyless popups (keys of screens no maker-space test opens).
inline constexpr FRAME_KEY ASSEMBLING_COMPLETE_KEY = FRAME_KEY::POPUP_MAKING_MATERIAL_DETAIL;
inline constexpr FRAME_KEY ALERT_MAKER_SPACE_KEY = FRAME_KEY::POPUP_TINTABEL_ALERT;

class MakerSpaceWorld : public ScreenWorld {
 protected:
  // Before Start: the frame list names the keyless popups under their stand-in keys.
  void UseStandInKeys();
  // Before Start: the sprite at address becomes a remote file of bytes bytes whose sprite is named
  // name; the content source hands it over at its rate when it is first loaded.
  void RemoteSprite(const std::string& address, const std::string& name, int64_t bytes);

  // How many log lines hold the fragment.
  int LogLines(const std::string& fragment) const;
  // The last analytics event of the name, and one of its int parameters (-1 when absent).
  static std::optional<engine::cloud::AnalyticsEvent> LastEvent(const std::string& name);
  static int64_t IntParameter(const std::optional<engine::cloud::AnalyticsEvent>& event, const std::string& name);
};

}  // namespace KIVO::testing
