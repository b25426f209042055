/*
 * Binds the ranking board's widgets by child path, then lets its owner add rows, clear them and
 * toggle the loader. Initialize has to run first; a list, own row or loader that is not bound is
 * simply skipped.
 */
#include "games/hamburger/Page_HamburgerRankingBoard.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {

void Page_HamburgerRankingBoard::Initialize() {
  GameObjectExtension::LinkComponent(transform(), BACK_PATH, btn_back);
  GameObjectExtension::LinkComponent(transform(), LIST_PATH, tf_rankingBoard);
  GameObjectExtension::LinkComponent(transform(), MY_RECORD_PATH, myRecord);
  GameObjectExtension::LinkGameObject(transform(), LOADER_PATH, go_loader);
  BindClick(btn_back.Get(), this, &Page_HamburgerRankingBoard::OnClickBack);
  if (myRecord) myRecord->gameObject()->SetActive(false);
}

// A null row or an unbound list changes nothing.
void Page_HamburgerRankingBoard::AddRecordToRanking(engine::GameObject* row) {
  if (!row || !tf_rankingBoard) return;
  row->transform()->SetParent(tf_rankingBoard.Get(), false);
  row->transform()->SetLocalScale(engine::Vector3::one);
}

void Page_HamburgerRankingBoard::ClearRecords() {
  // Walks from the last child down, so the index stays valid even if a child leaves the list
  // during the loop.
  if (tf_rankingBoard)
    for (int i = tf_rankingBoard->childCount() - 1; i >= 0; --i) {
      engine::GameObject* row = tf_rankingBoard->GetChild(i)->gameObject();
      row->SetActive(false);  // gone from the list at once; the destroy takes effect at frame end
      engine::Object::Destroy(row);
    }
  if (myRecord) myRecord->gameObject()->SetActive(false);
}

void Page_HamburgerRankingBoard::SetLoader(bool isShown) {
  if (go_loader) go_loader->SetActive(isShown);
}

}  // namespace KIVO
