// The unit player's side of the page contract for page tests: a sub-page template of the shipped
// assets copied under the main canvas, bound, opened once with [record, callback] and then shown and
// left as the player does. The callbacks the page makes are recorded in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/framework/Frame.h"
#include "app/screens/testing/ScreenFixture.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/core/objects/Ref.h"

namespace Curriculum::testing {

class PageHost : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override;

  // Loads the template of a page kind through TemplateFactory (or an address through the asset store),
  // binds a copy and opens it with the record; null, with a failed expectation, when it cannot.
  KIVO::Frame* OpenKind(const std::string& templateKey, RecordPtr record);
  KIVO::Frame* OpenAddress(const std::string& address, RecordPtr record);

  void Show() { ShowPage(page.Get()); }
  void Leave() { LeavePage(page.Get()); }

  // A record of the unit data's shape, built by the factory from JSON; fails the test when it builds none.
  static std::shared_ptr<CurriculumTemplateData> Record(const std::string& pageJson);

  template <class View>
  View* ViewAs() const {
    return dynamic_cast<View*>(page.Get());
  }

  engine::Ref<KIVO::Frame> page;
  std::vector<bool> callbacks;
};

}  // namespace Curriculum::testing
