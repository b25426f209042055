// A choice among options. Show opens a list named "Dropdown List" with one item per option, in
// option order, each a Toggle that is on for the current value; choosing an item sets the value and
// closes the list. With a template (an inactive list holding one Toggle item), the list is a copy
// of it and each item a copy of its item, placed after the item (which stays, inactive, at
// sibling 0: items are at 1…n); itemText names the item's label. Without one, a plain list is
// built ("Dropdown List/Content", items at 0…n−1). value is clamped to the options;
// onValueChanged fires only on a change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/events/Event.h"
#include "platform/ui/widgets/Selectable.h"

namespace engine {

class RectTransform;
class Text;
class Toggle;
struct Sprite;

class Dropdown : public Selectable, public IPointerClick, public ISubmit {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    void Fields(FieldVisitor& v);
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<RectTransform> listTemplate;  // template field "template"
  Ref<Text> itemText;               // inside listTemplate's item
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
  void Fields(FieldVisitor& v) override;

 private:
  void Set(int v, bool notify);
  GameObject* BuildList();
  GameObject* CopyTemplate();
  void Wire(Toggle* toggle, int index);
  int value_ = 0;
  Ref<GameObject> list_;
};

}  // namespace engine
