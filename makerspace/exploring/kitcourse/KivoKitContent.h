// The kit course page PAGE_KIVO_KIT_CONTENT (54), [course, chapter list, atlas (not read)]: the
// mood-lamp kit's one chapter of course 2, a group card per practice with its circuit card and one
// marked card per coding mission. Taps open the circuit lesson or the coding mission as a kit
// mission; a refresh re-marks the mission cards by running mission number. A new page each opening.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "course/steps/cards/PracticeCards.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace KIVO {

class Page_KivoKitContent : public Frame {
 public:
  engine::Ref<engine::Transform> tr_cardGroup;
  engine::Ref<Typography> txt_title;
  engine::Ref<DesignSystem::CustomButton> btn_back, btn_purchase;
  std::function<void()> OnClickBack;
  std::function<void(const std::string&)> OnClickPurchase;  // where the purchase was started

  engine::Transform* tr_CardGroup() const { return tr_cardGroup.Get(); }
  void SetTextTitle(const std::string& key);

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Model_KivoKitContent : public Model {
 public:
  static constexpr const char* ICON_ATLAS_ADDRESS = "Assets/Images/LearningCourse/Card/LearningCourse_practice_card_image";
  static constexpr const char* GROUP_CARD_ADDRESS = "Assets/Prefabs/LearningCourse/Common/PracticeCardGroup";
  static constexpr const char* PRACTICE_CARD_ADDRESS = "Assets/Prefabs/LearningCourse/Common/PracticeCard";

  // None until a load has succeeded.
  std::optional<std::vector<LearningCourse::Common::PracticeData>> practiceDatas;
  std::shared_ptr<engine::Template> practiceCardGroupTemplate;
  std::shared_ptr<engine::Template> practiceCardTemplate;
  std::shared_ptr<engine::SpriteAtlas> practiceCardThumbnail;

  void Initialize() override {}
  engine::Task<> LoadStepCardThumbnail();
  engine::Task<> LoadPracticeCardTemplate();
  // The practices behind the chapter's first PRACTICE link (a guest's copy seeded once); without such a
  // link nothing changes; a failure is logged and toasted and keeps the earlier list.
  engine::Task<> LoadPracticeDatas(LearningCourse::Common::ChapterDTO chapter);
  std::shared_ptr<engine::Sprite> GetThumbnail(const std::string& key) const;
};

class Controller_KivoKitContent : public Controller {
 public:
  static constexpr const char* CIRCUIT_SCENE = "Scenes/CircuitAssembleScene";
  static constexpr const char* CODING_SCENE = "Scenes/CodingSimulationScene";
  static constexpr const char* VIEWED_EVENT = "viewed_exploringKit";
  static constexpr const char* PURCHASE_EVENT = "clicked_purchaseKit";
  static constexpr int KIT_ID = 3;

  engine::Ref<Model_KivoKitContent> model_KivoKitContent;
  engine::Ref<Page_KivoKitContent> page_KivoKitContent;
  std::shared_ptr<LearningCourse::Common::LearningCourse> learningCourse;
  std::shared_ptr<LearningCourse::Common::KivoKitStep> learningStep;
  std::vector<engine::Ref<LearningCourse::Card>> missionCardList;
  std::vector<LearningCourse::Common::ChapterDTO> chapters;
  std::vector<LearningCourse::Common::PracticeData> practices;

  Frame* GetFrame() const override { return page_KivoKitContent.Get(); }
  void SetFrame(Frame* frame) override;
  Model* GetModel() const override { return model_KivoKitContent.Get(); }
  void SetModel(Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& args) override;
  void OnClose() override {}
  void OnRefresh() override;

  void OnClickBack();
  void OnClickPurchase(const std::string& form);
  // A fresh practice load, then the marks of the mission cards by running offset.
  engine::Task<> CheckCodingLectureComplete();

 private:
  engine::Task<> LoadDatas();
  void CreatePracticeCards();
  void CreateCards(size_t practiceIndex, LearningCourse::IPracticeCardCreator* creator, engine::Transform* parent);
  LearningCourse::PracticeCard* CreateCard(LearningCourse::IPracticeCardCreator* creator, engine::Transform* parent,
                                           const char* icon, const char* titleKey, std::optional<bool> isComplete,
                                           engine::Color color, std::function<void()> onClick);
  void ClearCards();
  void OpenCircuit(size_t practiceIndex);
  void OpenMission(size_t practiceIndex, size_t missionIndex, const LearningCourse::Common::PracticeData& practice,
                   const LearningCourse::Common::MissionData& mission);
  void SetTitle();
};

}  // namespace KIVO
