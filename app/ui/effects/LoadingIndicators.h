// The three loading indicators driven by frame time. Each runs only while its component is enabled;
// its counters survive a disable, so the next enable goes on where it stopped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

// A spinner: a 45° clockwise step each time more than rotateTime has passed; the rest of that
// frame's time is dropped.
class LoadingCircle : public engine::Behaviour, public engine::Serializable {
 public:
  bool nowLoading = false;
  float rotateAngle = -45;
  float rotateTime = 0.1f;
  float timer = 0;

  void OnEnable() override { nowLoading = true; }
  void OnDisable() override { nowLoading = false; }
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::Transform> cachedTransform;
};

// A message with dots that cycle none, one, two, three every messageChangeTime.
class LoadingText : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Text> text_message;
  engine::Ref<engine::Text> text_dots;
  bool nowLoading = false;
  float messageChangeTime = 0.3f;
  float messageTimer = 0;
  int dotCount = 0;

  void Awake() override;
  void OnEnable() override { nowLoading = true; }
  void OnDisable() override;
  void Update() override;
  void SetMessage(const std::string& message);
  void Fields(engine::FieldVisitor& v) override;
};

// Shows blinkSprites in turn every blinkTime; without sprites it shows nothing and does nothing.
class BlinkImage : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Image> image_blink;
  std::vector<std::shared_ptr<engine::Sprite>> blinkSprites;
  float blinkTime = 0.3f;
  float timer = 0;
  int currentIndex = 0;
  bool isLoading = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { isLoading = false; }
  void Update() override;
  // Shows the last sprite and stops.
  void StopLoading();
  void NextImage();
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
