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

class BopliPianoController : public BopliInstrumentController {
 public:
  Clips classicPianoClips, electricPianoClips, xylophonePianoClips;
  BopliEnum::PIANO_TYPE pianoType = BopliEnum::PIANO_TYPE::CLASSIC;

  void SetType(int type) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  int ConfiguredType() const override { return static_cast<int>(pianoType); }
};

class BopliDrumController : public BopliInstrumentController {
 public:
  Clips acousticDrumClips, electricDrumClips, rockDrumClips;
  BopliEnum::DRUM_TYPE drumType = BopliEnum::DRUM_TYPE::ACOUSTIC;

  void SetType(int type) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  int ConfiguredType() const override { return static_cast<int>(drumType); }
};

class BopliGuitarController : public BopliInstrumentController {
 public:
  Clips acousticGuitarClips, electricGuitarClips, bassGuitarClips;
  BopliEnum::GUITAR_TYPE guitarType = BopliEnum::GUITAR_TYPE::ACOUSTIC;

  void SetType(int type) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  int ConfiguredType() const override { return static_cast<int>(guitarType); }
};

class BopliLaunchpadController : public BopliInstrumentController {
 public:
  Clips versionOneClips, versionTwoClips, versionThreeClips;
  BopliEnum::LAUNCHPAD_TYPE launchpadType = BopliEnum::LAUNCHPAD_TYPE::VERSION_ONE;

  void SetType(int type) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  int ConfiguredType() const override { return static_cast<int>(launchpadType); }
};

// The tutorial screen: the ten pins as pictures, inactive ones included.
class BopliTutorialContoller : public BopliController {
 protected:
  void Initialize() override;
};

KIVO_COMPONENT(BopliPianoController);
KIVO_COMPONENT(BopliDrumController);
KIVO_COMPONENT(BopliGuitarController);
KIVO_COMPONENT(BopliLaunchpadController);
KIVO_COMPONENT(BopliTutorialContoller);

}  // namespace KIVO
