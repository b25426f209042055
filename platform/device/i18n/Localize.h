// A component that shows the text of a localisation key on its object's text, and shows it again at
// every language switch. The text is whatever component on the same object implements LocalizeTarget
// (the UI text and the 3D text do). A text that code wrote since the template or the key last set it
// stays as code wrote it: a title a controller fills is not replaced by the template's placeholder key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"

namespace engine {

class LocalizeTarget {
 public:
  virtual ~LocalizeTarget() = default;
  virtual void SetLocalizedText(const std::string& text) = 0;
  // Whether code changed the text since the template or SetLocalizedText last set it.
  virtual bool WrittenByCode() const { return false; }
};

class Localize : public Behaviour, public Serializable {
 public:
  Localize();
  ~Localize() override;

  // The key; set from the template, or with SetTerm.
  std::string term;

  // Sets the key and shows its text at once, over whatever the text shows.
  void SetTerm(std::string_view key);
  // Shows the current language's text of term on every target that code has not written since. A key
  // the table lacks leaves the text as it is.
  void OnLocalize() { Show(false); }

  // Every Localize alive, in creation order.
  static const std::vector<Localize*>& Live();

  // At Awake, so a screen shows its language from its first frame; again at Start, after the other
  // components' Awake.
  void Awake() override { OnLocalize(); }
  void Start() override { OnLocalize(); }
  void Fields(FieldVisitor& v) override { v.Field("term", term); }

 private:
  void Show(bool overCode);
};

}  // namespace engine
