// The view of the hamburger ranking board (PAGE_HAMBURGER_RANKING_BOARD): the back button, the list of
// rows, the learner's own row outside the list and the loading indicator, bound by child path.
#pragma once

#include <functional>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "games/hamburger/HamburgerRecord.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Page_HamburgerRankingBoard : public Frame {
 public:
  static constexpr const char* BACK_PATH = "btn_back";
  static constexpr const char* LIST_PATH = "Scroll_Ranking/Viewport/tf_rankingBoard";
  static constexpr const char* MY_RECORD_PATH = "myRecord";
  static constexpr const char* LOADER_PATH = "go_loader";

  std::function<void()> OnClickBack;
  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<engine::Transform> tf_rankingBoard;
  engine::Ref<HamburgerRecord> myRecord;
  engine::Ref<engine::GameObject> go_loader;

  void Initialize() override;
  void AddRecordToRanking(engine::GameObject* row);
  // Destroys every row of an earlier opening and hides the own row.
  void ClearRecords();
  void SetLoader(bool isShown);
  HamburgerRecord* GetMyRecordObject() const { return myRecord.Get(); }
};

}  // namespace KIVO
