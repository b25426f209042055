// An audio container: a data asset (kind "AudioContainer") that maps sound types to clip addresses in
// the asset store, one table for music and one for effects. Stored as
//   {"bgmClip": {"keys": [1], "values": ["Sound/Clips/bgm_main"]}, "sfxClip": {"keys": [...], "values": [...]}}
#pragma once

#include <string>

#include "app/audio/AudioTypes.h"
#include "app/util/SerializableDictionary.h"
#include "platform/templates/DataAssets.h"

namespace AudioBase {

class AudioContainer : public engine::Serializable {
 public:
  SerializableDictionary<KIVO::BGM_TYPE, std::string> bgmClip;
  SerializableDictionary<KIVO::UI_SFX_TYPE, std::string> sfxClip;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("bgmClip", bgmClip);
    v.Field("sfxClip", sfxClip);
  }
  // Only a container made empty (before the first load) has neither table.
  bool HasTables() const { return !bgmClip.map.empty() || !sfxClip.map.empty(); }
};

}  // namespace AudioBase
