// A choice among options. Show opens a list ("Dropdown List/Content") with one item per option,
// in option order, each a Toggle that is on for the current value; choosing an item sets the value
// and closes the list. value is clamped to the options; onValueChanged fires only on a change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/events/Event.h"
#include "platform/ui/widgets/Selectable.h"

namespace engine {

class Text;
struct Sprite;

class Dropdown : public Selectable, public IPointerClick, public ISubmit {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Event<int> onValueChanged;

  int value() const;
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  // Shows the current option's text in captionText.
  void RefreshShownValue();
  void Show();
  void Hide();
  bool isShown() const { return list_.Get() != nullptr; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<GameObject> list_;
};

KIVO_COMPONENT(Dropdown);

}  // namespace engine
