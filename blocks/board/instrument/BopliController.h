// The instrument board's controllers: ten pad slots, one per touch pin of the board. Each controller
// registers itself in the sensor-value hub when created (the last one created wins; the hub holds it
// weakly). A touch-pin message compares the previous and the current bit mask and plays or releases
// the pins that changed. The instrument controllers carry three clip sets, one clip per pin.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "blocks/board/hub/BopliControllerInterface.h"
#include "blocks/board/instrument/BopliEnum.h"
#include "blocks/board/instrument/BopliModules.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/device/audio/Audio.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class BopliController : public IBopliController {
 public:
  static constexpr int PIN_COUNT = 10;
  using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

  std::array<engine::Ref<BopliModule>, PIN_COUNT> bopliModules;

  void SetModule(int pin, BopliModule* module);
  void InvokeOn(int pin);
  void InvokeOff(int pin);
  void ReceiveValue(int pre, int cur) override;
  void SetType(int /*type*/) override {}

  void Awake() override;

 protected:
  // The set-up at creation: the base registers the controller; the controllers then take their pads.
  virtual void Initialize();
  // The pads below the controller, in hierarchy order, into slots 0-9 (at most ten).
  void TakePads(bool includeInactive);
  // The clip array of a type: 2 the third, 1 the second, any other the first. Gives each pad the
  // clip of its pin; pins beyond the array get none and stay silent.
  void ApplyClips(int type, const Clips& first, const Clips& second, const Clips& third);
};

// Shared by the four instruments: the configured type is applied when the controller starts.
class BopliInstrumentController : public BopliController, public engine::Serializable {
 public:
  void Start() override { SetType(ConfiguredType()); }

 protected:
  void Initialize() override;
  virtual int ConfiguredType() const = 0;
};

// The template names of an instrument's three clip arrays and of its type field.
struct BopliFieldNames {
  const char* first;
  const char* second;
  const char* third;
  const char* type;
};

// An instrument with three clip sets (one clip per pin) and its type enumeration.
template <class TypeEnum, const BopliFieldNames& kNames>
class BopliInstrument : public BopliInstrumentController {
 public:
  std::array<Clips, 3> clipSets;
  TypeEnum instrumentType{};

  void SetType(int type) override {
    instrumentType = static_cast<TypeEnum>(type);
    ApplyClips(type, clipSets[0], clipSets[1], clipSets[2]);
  }
  void Fields(engine::FieldVisitor& v) override {
    v.Field(kNames.first, clipSets[0]);
    v.Field(kNames.second, clipSets[1]);
    v.Field(kNames.third, clipSets[2]);
    v.Field(kNames.type, instrumentType);
  }

 protected:
  int ConfiguredType() const override { return static_cast<int>(instrumentType); }
};

inline constexpr BopliFieldNames kPianoFields{"classicPianoClips", "electricPianoClips", "xylophonePianoClips",
                                              "pianoType"};
inline constexpr BopliFieldNames kDrumFields{"acousticDrumClips", "electricDrumClips", "rockDrumClips", "drumType"};
inline constexpr BopliFieldNames kGuitarFields{"acousticGuitarClips", "electricGuitarClips", "bassGuitarClips",
                                               "guitarType"};
inline constexpr BopliFieldNames kLaunchpadFields{"versionOneClips", "versionTwoClips", "versionThreeClips",
                                                  "launchpadType"};

class BopliPianoController : public BopliInstrument<BopliEnum::PIANO_TYPE, kPianoFields> {
 public:
  Clips& classicPianoClips = clipSets[0];
  Clips& electricPianoClips = clipSets[1];
  Clips& xylophonePianoClips = clipSets[2];
  BopliEnum::PIANO_TYPE& pianoType = instrumentType;
};

class BopliDrumController : public BopliInstrument<BopliEnum::DRUM_TYPE, kDrumFields> {
 public:
  Clips& acousticDrumClips = clipSets[0];
  Clips& electricDrumClips = clipSets[1];
  Clips& rockDrumClips = clipSets[2];
  BopliEnum::DRUM_TYPE& drumType = instrumentType;
};

// Its strings also learn whether the guitar is electric.
class BopliGuitarController : public BopliInstrument<BopliEnum::GUITAR_TYPE, kGuitarFields> {
 public:
  Clips& acousticGuitarClips = clipSets[0];
  Clips& electricGuitarClips = clipSets[1];
  Clips& bassGuitarClips = clipSets[2];
  BopliEnum::GUITAR_TYPE& guitarType = instrumentType;

  void SetType(int type) override;
};

class BopliLaunchpadController : public BopliInstrument<BopliEnum::LAUNCHPAD_TYPE, kLaunchpadFields> {
 public:
  Clips& versionOneClips = clipSets[0];
  Clips& versionTwoClips = clipSets[1];
  Clips& versionThreeClips = clipSets[2];
  BopliEnum::LAUNCHPAD_TYPE& launchpadType = instrumentType;
};

// The tutorial screen: the ten pins as pictures, inactive ones included.
class BopliTutorialContoller : public BopliController {
 protected:
  void Initialize() override;
};

}  // namespace KIVO
