// The models of the three curriculum lists: Model_Curriculum (the unit list of one curriculum,
// PAGE_CURRICULUM), Model_LearningCurriculum (the hub's curriculum tab) and Model_LearningUnit (the
// hub's all-units tab). Each holds what its cards show: the catalogue or its one curriculum, the page
// counts, the thumbnails and card template, and the learner's completion document. The hub models
// start their catalogue load at Initialize under a cancellation source that closing the tab cancels;
// the tasks they start hold the model only through a Ref, so a late end touches nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Model.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/progress/CurriculumCatalogue.h"
#include "platform/assets/AssetTypes.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace Curriculum {

using UnitCardMap = std::map<std::string, engine::Ref<LearningUnitCard>>;

class Model_Curriculum : public KIVO::Model {
 public:
  engine::cloud::DocumentDatabase* firestore = nullptr;
  UnitStatusMap UnitProgressStatusData;
  UnitCardMap UnitCardPrefabs;  // the cards on the page, by unit key
  std::map<std::string, int> UnitTemplateCountData;
  CurriculumData curriculumData;
  std::optional<engine::Task<>> loadDataTask;
  std::shared_ptr<engine::SpriteAtlas> unitThumbnails;

  void Initialize() override;
  bool IsDataLaodCompleted() const { return !loadDataTask || loadDataTask->IsCompleted(); }
  engine::Task<std::shared_ptr<engine::Template>> GetUnitCardPrefab();
  // Counts the pages of the units of curriculumData, one after the other.
  engine::Task<> GetCurriculumUnitCountDatas();
  // Reads the completion document (5 s time-out), then calls the action whatever the outcome.
  void LoadProgressStatus(std::function<void()> action);
  int GetUnitProgressStatus(const std::string& unitKey) const { return Catalogue::PagesCompleted(UnitProgressStatusData, unitKey); }
  int GetUnitTemplateCount(const std::string& unitKey) const;
  std::shared_ptr<engine::Sprite> GetUnitThumbnail(const std::string& spriteName) const;
  // A key already held gets the new card in place of the old.
  void StackUnitCard(const std::string& unitKey, LearningUnitCard* card);
  // None for a key without a card.
  LearningUnitCard* FindUnitCard(const std::string& unitKey) const;

 private:
  static engine::Task<> LoadThumbnails(engine::Ref<Model_Curriculum> self);
  static engine::Task<> CountUnits(engine::Ref<Model_Curriculum> self, std::vector<std::string> unitKeys);
  static engine::Task<> ReadProgress(engine::Ref<Model_Curriculum> self, std::function<void()> action);
};

// What the two hub models share: the catalogue load under a cancellation source.
class CatalogueLoadModel : public KIVO::Model {
 public:
  std::vector<CurriculumData> CurriculumDatas;
  engine::CancellationTokenSource cancellationTokenSource;
  std::optional<engine::Task<>> loadingDataTask;

  // Starts the catalogue load bound to the current token and keeps it in loadingDataTask.
  void LoadCurriculumDatas();
  // When the load is pending: cancels it and drops what it would have filled; else nothing.
  void CancelCurrentTask();
  void RefreshCancellationToken();
  bool IsTaskCanceled() const { return cancellationTokenSource.IsCancellationRequested(); }

 protected:
  bool IsLoadPending() const { return loadingDataTask && !loadingDataTask->IsCompleted(); }
  // The model's own load; it writes nothing once token is cancelled.
  virtual engine::Task<> LoadCurriculumDatasAsync(engine::CancellationToken token) = 0;
  virtual void DropLoadedData() = 0;
};

class Model_LearningCurriculum : public CatalogueLoadModel {
 public:
  UnitStatusMap CurriculumCompleteDatas;
  std::map<std::string, int> CompletedUnitCountDatas;
  std::map<std::string, engine::Ref<LearningCurriculumCard>> CurriculumCards;
  std::shared_ptr<engine::SpriteAtlas> curriculumThumbnail;
  std::shared_ptr<engine::Template> curriculumCardPrefab;
  engine::cloud::DocumentDatabase* firebaseFirestore = nullptr;
  std::optional<engine::cloud::CollectionReference> progressStatusReference;

  void Initialize() override;
  // Reads the completion document (5 s time-out), waits for the catalogue, recomputes the counts and
  // calls the action, whatever the read's outcome.
  engine::Task<> LoadUnitProgressStatus(std::function<void()> action);
  void GetCurriculumProgressStatus();
  int GetCompletedUnitCount(const std::string& curriculumKey) const;
  std::shared_ptr<engine::Sprite> GetThumbnail(const std::string& curriculumKey) const;
  bool IsLoadingDataComplete() const { return !IsLoadPending(); }

 protected:
  engine::Task<> LoadCurriculumDatasAsync(engine::CancellationToken token) override;
  void DropLoadedData() override;

 private:
  static engine::Task<> Load(engine::Ref<Model_LearningCurriculum> self, engine::CancellationToken token);
  static engine::Task<> ReadProgress(engine::Ref<Model_LearningCurriculum> self, std::function<void()> action);
};

class Model_LearningUnit : public CatalogueLoadModel {
 public:
  engine::cloud::DocumentDatabase* firestore = nullptr;
  std::map<std::string, int> UnitTemplateCountData;
  UnitStatusMap UnitCompleteStatusDatas;
  UnitCardMap UnitCards;
  std::shared_ptr<engine::SpriteAtlas> unitThumbnails;
  std::shared_ptr<engine::Template> unitCardPrefab;

  void Initialize() override;
  // Reads the completion document (no time-out); keeps the previous map after a failed read or a
  // missing document, and calls the action in every case.
  void LoadProgressStatus(std::function<void()> action);
  bool IsProgressReadPending() const { return pendingProgressReads_ > 0; }
  bool IsLoadingDataCompleted() const { return !IsLoadPending(); }
  int GetUnitProgressStatus(const std::string& unitKey) const { return Catalogue::PagesCompleted(UnitCompleteStatusDatas, unitKey); }
  int GetUnitTemplateCount(const std::string& unitKey) const;
  std::shared_ptr<engine::Sprite> GetUnitThumbnail(const std::string& spriteName) const;
  void StackUnitCard(const std::string& unitKey, LearningUnitCard* card);
  LearningUnitCard* FindUnitCard(const std::string& unitKey) const;
  // The key of the first curriculum, in catalogue order, that lists the unit ("" for none).
  std::string FirstCurriculumOf(const std::string& unitKey) const;

 protected:
  engine::Task<> LoadCurriculumDatasAsync(engine::CancellationToken token) override;
  void DropLoadedData() override;

 private:
  static engine::Task<> Load(engine::Ref<Model_LearningUnit> self, engine::CancellationToken token);
  static engine::Task<> ReadProgress(engine::Ref<Model_LearningUnit> self, std::function<void()> action);
  int pendingProgressReads_ = 0;
};

}  // namespace Curriculum
