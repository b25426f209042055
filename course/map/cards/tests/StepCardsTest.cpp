// The step cards from their shipped templates (the C certificate and skip kinds from small test
// templates), over probe step, chapter and certificate pages, with the real popups and toasts.
#include <gtest/gtest.h>

#include "app/framework/UIManager.h"
#include "app/popups/toast/Toast.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/ui/palette/KIVOColor.h"
#include "course/certificate/Certification.h"
#include "course/clang/ChapterCards.h"
#include "course/clang/ChapterMission.h"
#include "course/clang/Controller_ChapterDetail.h"
#include "course/clang/Model_ChapterDetail.h"
#include "course/clang/Page_ChapterDetail.h"
#include "course/data/ExploringContents.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/Model_LearningCourse.h"
#include "course/map/cards/CardBases.h"
#include "course/map/cards/LearningStepContentCard.h"
#include "course/map/cards/StepCards.h"
#include "course/editor/done/LearningCourseDone.h"
#include "course/editor/done/LearningCourseDonePt.h"
#include "course/editor/simulation/Controller_CodingSimulation.h"
#include "course/editor/simulation/Page_CodingSimulation.h"
#include "course/editor/lesson/CodingLessonPt.h"
#include "course/editor/project/Project.h"
#include "course/editor/project/ProjectCard.h"
#include "course/map/Controller_LearningCourse.h"
#include "course/map/Page_LearningCourse.h"
#include "course/map/select/Controller_SelectCourse.h"
#include "course/map/select/Page_SelectCourse.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "course/mission/Controller_CodingMission.h"
#include "course/mission/Page_CodingMission.h"
#include "course/mission/taps/MissionWidgets.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "course/mission/tutorials/ModalTutorials.h"
#include "course/mission/tutorials/Tutorials.h"
#include "course/mission/uiclick/UiClickTutorial.h"
#include "course/steps/Controller_LearningStepContents.h"
#include "course/steps/Model_LearningStepContents.h"
#include "course/steps/Page_LearningStepContents.h"
#include "course/steps/cards/PracticeCards.h"
#include "course/steps/theory/Controller_Theory.h"
#include "course/steps/theory/Page_Theory.h"
#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/driver/UiDriver.h"

namespace LearningCourse {
namespace {

using Common::ChapterDTO;
using KIVO::FRAME_KEY;
using KIVO::KIVOColor;
using KIVO::testing::ProbeArgs;
using PROGRAM = KIVO::Enum::LEARNING_STEP_PROGRAM;
using STATE = KIVO::Enum::LEARNING_STEP_STATE;

// Gives the tests a running screen world and one parent object for the cards. Cards are built the
// way the course does it, by a step from its template, and a tap's result is read from the frames
// it opens.
class StepCards : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // Probes take the place of these pages and the guide, so a test can read the arguments they
    // were opened with through ProbeArgs. The two-button popups are not in the list and stay real.
    for (FRAME_KEY key : {FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS, FRAME_KEY::PAGE_CHAPTER_DETAIL, FRAME_KEY::PAGE_CHAPTER_DETAIL_PT,
                          FRAME_KEY::PAGE_CERTIFICATION, FRAME_KEY::POPUP_CERTIFICATION_GUIDE})
      templates->Add(key, {.name = std::string(ToString(key))});
    Start();
    parent = engine::GameObject::Create("Cards");
  }

  std::shared_ptr<engine::Template> LoadTemplate(const std::string& address) {
    auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(address, false);
    // Until can give up, so completion is tested again: a load that never finished yields null
    // here instead of a read of a missing result.
    Until([&] { return load.IsCompleted(); });
    return load.IsCompleted() ? load.Result() : nullptr;
  }
  // The kind names the template, and with it the card component; the Step type supplies the data.
  // The two are chosen separately, so a test can pair them freely.
  template <class Step>
  std::shared_ptr<Step> MakeStep(const std::string& kind, PROGRAM program = PROGRAM::BASIC, STATE state = STATE::FREE) {
    auto step = std::make_shared<Step>();
    step->id = 7;
    step->name = "text_basic";
    step->stepProgram = program;
    step->stepState = state;
    step->stepCard = LoadTemplate("LearningCourse/Common/" + kind);
    return step;
  }
  // CreateStepCard returns the base type. The cast gives null when the template holds another kind
  // of card, which callers catch with ASSERT_TRUE.
  template <class CardType>
  CardType* Create(const std::shared_ptr<Common::LearningCourseStep>& step) {
    LearningCourseStepCard* card = step->CreateStepCard(parent->transform());
    EXPECT_TRUE(card);
    return dynamic_cast<CardType*>(card);
  }
  // Presses the real button, so the wiring to OnClickCard is covered too, not just the action.
  static void Tap(LearningCourseStepCard* card) {
    ASSERT_TRUE(card && card->btn_card);
    card->btn_card->Press();
  }
  // The newest toast is last on the stack. With none there the result is empty, and a comparison
  // fails as a plain mismatch rather than a crash.
  static std::string LastToast() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<KIVO::Popup_Toast*>(toasts.back());
    return toast && toast->txt_message ? toast->txt_message->text : "";
  }
  // An image counts as grey while it has a material. It must sit on the same object as the
  // grayscale component; without an image the answer is false.
  static bool GrayOn(const KIVO::GrayScale* grayScale) {
    auto* image = grayScale->GetComponent<engine::Image>();
    return image && image->material != nullptr;
  }

  engine::GameObject* parent = nullptr;
  // Two progress entries and an id of its own make a wrongly passed or default chapter show up in
  // the comparison.
  ChapterDTO chapter{.id = 12, .progress = {true, false}, .links = {}};
};

TEST_F(StepCards, CreateStepCardGivesTheNewCardUnderItsParentAndColoursFollowTheProgram) {
  struct Case {
    PROGRAM program;
    engine::Color line, fill;
  };
  // Basic and the C master course share one pair of colours while the block master course has
  // another, so the middle case shows that the program really decides.
  for (const Case& c : {Case{PROGRAM::BASIC, KIVOColor::danger_100(), KIVOColor::warning_500()},
                        Case{PROGRAM::MASTER, KIVOColor::primary_100(), KIVOColor::primary_500()},
                        Case{PROGRAM::CLANG_MASTER, KIVOColor::danger_100(), KIVOColor::warning_500()}}) {
    SCOPED_TRACE(static_cast<int>(c.program));
    auto step = MakeStep<Common::LearningStep>("LearningStepCard", c.program);
    auto* card = Create<LearningStepCard>(step);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->transform()->parent(), parent->transform());
    card->SetStepCard(step, chapter);
    EXPECT_EQ(card->img_hexagonLine->color, c.line);
    EXPECT_EQ(card->img_hexagonLineProgress->color, c.fill);
    EXPECT_EQ(card->titleLocalizationKey, "text_basic");
    EXPECT_EQ(card->txt_title->text, KIVO::UtilMethod::GetLocalizedText("text_basic"));
    // SetStepCard unlocks a block card by itself, with no separate call.
    EXPECT_FALSE(card->gameObj_lock->activeSelf());
  }
  // A step without a template gives no card rather than an empty one.
  Common::LearningStep noTemplate;
  EXPECT_EQ(noTemplate.CreateStepCard(parent->transform()), nullptr);
}

TEST_F(StepCards, ABlockCardTapOpensTheStepContentsOnceWithStepAndChapter) {
  auto step = MakeStep<Common::LearningStep>("LearningStepCard");
  auto* card = Create<LearningStepCard>(step);
  ASSERT_TRUE(card);
  card->SetStepCard(step, chapter);
  Tap(card);
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS) != nullptr; }));
  const engine::Args& args = *ProbeArgs(FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS);
  ASSERT_TRUE(args.Get<std::shared_ptr<Common::LearningCourseStep>>(0));
  // Compares addresses: the page must get the same step object, not an equal copy.
  EXPECT_EQ(args.Get<std::shared_ptr<Common::LearningCourseStep>>(0)->get(), step.get());
  EXPECT_EQ(args.Get<ChapterDTO>(1), chapter);

  // Replacing OnClickCard after setup works because it is looked up at the tap. A button wired
  // twice would count 2 here.
  int taps = 0;
  card->OnClickCard = [&] { ++taps; };
  Tap(card);
  EXPECT_EQ(taps, 1) << "btn_card is wired once";
}

TEST_F(StepCards, ACChapterOpensTheTabletOrPhonePageByDiagonalAndAnAdditionToasts) {
  // At 100 dots per inch, the diagonal in pixels divided by 100 is the size in inches.
  engine::Screen::SetDpi(100);
  struct Case {
    int width, height;  // 3:4 of a diagonal at dpi 100
    FRAME_KEY opened;
  };
  // The two sizes lie on either side of the limit: 449 by 599 has a diagonal of about 748.6
  // pixels, or 7.49 inches, and opens the phone page; 450 by 600 gives exactly 750, or 7.5, and
  // opens the tablet page.
  for (const Case& c : {Case{449, 599, FRAME_KEY::PAGE_CHAPTER_DETAIL_PT}, Case{450, 600, FRAME_KEY::PAGE_CHAPTER_DETAIL}}) {
    engine::Screen::SetResolution(c.width, c.height);
    SCOPED_TRACE(ScreenDiagonalInches());
    auto step = MakeStep<Common::CLanguageStep>("CLanguageStepCard");
    auto* card = Create<CLanguageStepCard>(step);
    ASSERT_TRUE(card);
    card->SetStepCard(step, chapter);
    // Holds although no progress was set: a free chapter is marked completed during setup.
    EXPECT_TRUE(card->IsCompleted);
    EXPECT_FALSE(card->gmo_lock->activeSelf());
    Tap(card);
    ASSERT_TRUE(Until([&] { return ProbeArgs(c.opened) != nullptr; }));
    EXPECT_EQ(ProbeArgs(c.opened)->Get<std::shared_ptr<Common::LearningCourseStep>>(0)->get(), step.get());
    // Closes the opened page and gives it a second to go, so the next size starts without it.
    Manager().CloseFrame(false);
    Seconds(1);
  }
  // The resolution is still that of the last case. The tolerance allows for rounding in the square
  // root.
  EXPECT_NEAR(ScreenDiagonalInches(), 7.5f, 1e-5);

  // The addition state alone turns the tap into a toast; the template is the same as for the
  // chapters above.
  auto addition = MakeStep<Common::CLanguageStep>("CLanguageStepCard", PROGRAM::CLANG_MASTER, STATE::ADDITION);
  auto* card = Create<CLanguageStepCard>(addition);
  card->SetStepCard(addition, chapter);
  EXPECT_TRUE(card->gmo_addition->activeSelf());
  // The addition path doesn't pass through SetStepCardFree, which is what would mark the card.
  EXPECT_FALSE(card->IsCompleted);
  Tap(card);
  Seconds(0.5);
  EXPECT_EQ(LastToast(), KIVO::UtilMethod::GetLocalizedText("message_chapter_locked"));
}

TEST_F(StepCards, ACertificateOpensTheNameEntryAtFullProgressElseTheNotice) {
  auto step = MakeStep<Common::Certification>("CertificationCard", PROGRAM::MASTER, STATE::CERTIFICATION);
  auto* notice = Create<CertificationCard>(step);
  // Progress comes before SetStepCard because the tap action is chosen there. In the other order
  // this value would have no effect on it.
  notice->SetProgress(0.5f);
  notice->SetStepCard(step, chapter);
  Tap(notice);
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; })) << TopPopupKey();
  auto* popup = dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->txt_title->text, KIVO::UtilMethod::GetLocalizedText("text_blitzora_incompleteTitle"));
  EXPECT_EQ(popup->txt_oneBtnTxt->text, KIVO::UtilMethod::GetLocalizedText("button_ok"));
  EXPECT_TRUE(popup->btn_oneBtn->gameObject()->activeInHierarchy());
  // The notice has a single way out, so the second button must be hidden.
  EXPECT_FALSE(popup->btn_secondBtn->gameObject()->activeInHierarchy());
  EXPECT_TRUE(popup->gmo_surprisedTek->activeSelf());
  popup->btn_oneBtn->Press();
  // The OK action closes the popup; waiting for the empty stack keeps it from being mistaken for
  // the next one.
  ASSERT_TRUE(Until([] { return PopupKeys().empty(); }));

  // A second card from the same step, this time at full progress, shows that the choice belongs to
  // the card and not to the step.
  auto* earned = Create<CertificationCard>(step);
  earned->SetProgress(1);
  earned->SetStepCard(step, chapter);
  EXPECT_EQ(earned->StepProgram, PROGRAM::MASTER);
  // SetProgress(1) has already cleared the list, before any animation.
  for (const auto& grayScale : earned->grayScales) EXPECT_FALSE(GrayOn(grayScale.Get()));
  // Cancel closes only the name entry.
  Tap(earned);
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_TEXT_INPUT"; })) << TopPopupKey();
  auto* entry = dynamic_cast<KIVO::Popup_TwoBtnTextInput*>(Manager().PopupStack().back());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->txt_title->text, KIVO::UtilMethod::GetLocalizedText("text_blitzora_enterNameTitle"));
  entry->btn_cancel->Press();
  ASSERT_TRUE(Until([] { return PopupKeys().empty(); }));
  // No arguments recorded means that the certificate page was never opened.
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CERTIFICATION), nullptr);
  // Confirming "Ann" closes it and opens the certificate with the name and the program.
  Tap(earned);
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_TEXT_INPUT"; }));
  // Types through the driver into the real input field, so the name travels the whole way from the
  // field to the page arguments.
  ASSERT_TRUE(engine::ui::Type("Popup_TwoBtnTextInput/Window/inputField_main", "Ann")) << engine::ui::Dump();
  dynamic_cast<KIVO::Popup_TwoBtnTextInput*>(Manager().PopupStack().back())->btn_ok->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CERTIFICATION) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CERTIFICATION)->Get<std::string>(0), "Ann");
  // The program was copied from the card when the popup opened and arrives second, after the name.
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CERTIFICATION)->Get<PROGRAM>(1), PROGRAM::MASTER);
  EXPECT_TRUE(PopupKeys().empty());

  // The question button opens the guide with no arguments.
  earned->btn_question->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CERTIFICATION_GUIDE) != nullptr; }));
  EXPECT_TRUE(ProbeArgs(FRAME_KEY::POPUP_CERTIFICATION_GUIDE)->empty());
}

TEST_F(StepCards, AProgressAnimationFillsVibratesOnceAndRemovesTheGrayscaleOnlyAtOne) {
  auto gray = std::make_shared<engine::Material>();
  struct Case {
    float target;
    bool grayAfter;
  };
  // Both fills start at 0.2. The one to 0.6 must keep the grey and leave IsCompleted false; the
  // one to 1 must clear both.
  for (const Case& c : {Case{0.6f, true}, Case{1.0f, false}}) {
    SCOPED_TRACE(c.target);
    auto step = MakeStep<Common::LearningStep>("LearningStepCard");
    auto* card = Create<LearningStepCard>(step);
    card->SetStepCard(step, chapter);
    // The grey is applied by hand, so that its removal can be seen whatever the template starts
    // with.
    card->thumbnailGrayScale->ApplyToImageGrayScale(gray);
    card->SetProgress(0.2f);
    // The list of requests grows over the whole test, so the count before the animation is the
    // reference.
    const size_t vibrations = engine::Vibration::requests().size();
    card->SetProgressAnimation(c.target);
    // Halfway through the 0.5 s fill. The checks ask just for a value strictly between start and
    // target, which holds for different easings.
    Seconds(0.25);
    EXPECT_GT(card->img_hexagonLineProgress->fillAmount(), 0.2f);
    EXPECT_LT(card->img_hexagonLineProgress->fillAmount(), c.target);
    EXPECT_EQ(engine::Vibration::requests().size(), vibrations);
    // Now 0.55 s in, a little past the end, so the fill has reached its target and the single
    // vibration has been sent.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(card->img_hexagonLineProgress->fillAmount(), c.target);
    ASSERT_EQ(engine::Vibration::requests().size(), vibrations + 1);
    EXPECT_EQ(engine::Vibration::requests().back(), 40);
    EXPECT_EQ(GrayOn(card->thumbnailGrayScale.Get()), c.grayAfter);
    EXPECT_EQ(card->IsCompleted, !c.grayAfter);
    // The animation moves the picture and not the stored value; an owner that needs the new
    // progress kept has to call SetProgress as well.
    EXPECT_FLOAT_EQ(card->progress, 0.2f) << "the animation leaves progress";
  }

  auto certificate = MakeStep<Common::Certification>("CertificationCard");
  auto* card = Create<CertificationCard>(certificate);
  card->SetStepCard(certificate, chapter);
  for (const auto& grayScale : card->grayScales) grayScale->ApplyToImageGrayScale(gray);
  card->SetProgressAnimation(1);
  // The certificate fill takes 1 s: at 0.9 s the grey must still be there, and at 1.1 s it must be
  // gone from the whole list.
  Seconds(0.9);
  EXPECT_TRUE(GrayOn(card->grayScales[0].Get()));
  Seconds(0.2);
  EXPECT_FLOAT_EQ(card->img_hexagonLineProgress->fillAmount(), 1);
  for (const auto& grayScale : card->grayScales) EXPECT_FALSE(GrayOn(grayScale.Get()));
}

TEST_F(StepCards, ALanguageSwitchRetitlesEveryLiveCard) {
  auto step = MakeStep<Common::LearningStep>("LearningStepCard");
  auto* first = Create<LearningStepCard>(step);
  auto* second = Create<CertificationCard>(MakeStep<Common::Certification>("CertificationCard"));
  first->SetStepCard(step, chapter);
  // Both cards get the same step, so one expected title serves for the two kinds.
  second->SetStepCard(step, chapter);
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("Korean"));
  EXPECT_EQ(first->txt_title->text, "기초");
  EXPECT_EQ(second->txt_title->text, "기초");
  // With one card destroyed, the next switch runs against a listener list that has lost an entry.
  // The second pointer is dangling from here on and must not be read.
  engine::Object::Destroy(second->gameObject());
  Seconds(0.1);
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("English"));
  EXPECT_EQ(first->txt_title->text, "Basic");
}

// The kinds the map never builds, on small templates of their own.
constexpr const char* kOtherCard = R"({"name": "Card", "components": [{"type": "%s", "fields": {
  "btn_card": {"ref": "btn_card"}, "img_thumbnail": {"ref": "img_thumbnail"},
  "img_hexagonLineProgress": {"ref": "fill"}, "thumbnailGrayScale": {"ref": "img_thumbnail"},
  "gameObj_lock": {"ref": "lock"}}}],
  "children": [{"name": "btn_card", "components": [{"type": "Image"}, {"type": "CustomButton"}]},
               {"name": "img_thumbnail", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.5]}}, {"type": "GrayScale"}]},
               {"name": "fill", "components": [{"type": "Image", "fields": {"type": 3}}]},
               {"name": "lock"}]})";

TEST_F(StepCards, TheSkipCardToastsAndTheCCertificateAlwaysOpensTheNameEntry) {
  // Both kinds use the same step type, because the component named in the template decides which
  // card is created.
  auto make = [&](const char* kind) {
    char text[2048];
    // The template text serves as the format string, so a further percent sign in it would be
    // taken as a conversion. Text beyond the buffer would be cut off and no longer parse.
    std::snprintf(text, sizeof text, kOtherCard, kind);
    auto step = std::make_shared<Common::CLanguageStep>();
    step->name = "text_basic";
    step->stepCard = engine::Template::Parse(text, "Card");
    return step;
  };
  auto skipStep = make("CLanguageSkipCard");
  auto* skip = Create<CLanguageSkipCard>(skipStep);
  ASSERT_TRUE(skip);
  skip->SetStepCard(skipStep, chapter);
  Tap(skip);
  Seconds(0.5);
  // The step was passed in, yet the tap doesn't use it: this card toasts until SetStepCardFree
  // replaces the action.
  EXPECT_EQ(LastToast(), "개발중..");
  // Must be set before SetStepCardFree, which reads it for the thumbnail.
  skip->grayMaterial = std::make_shared<engine::Material>();
  skip->SetStepCardFree(skipStep, chapter);
  EXPECT_FALSE(skip->gameObj_lock->activeSelf());
  // Progress was never set and is below 1, so the card is unlocked but stays grey and isn't
  // completed.
  EXPECT_TRUE(GrayOn(skip->thumbnailGrayScale.Get()));
  EXPECT_FALSE(skip->IsCompleted);

  auto cStep = make("CLanguageCertificationCard");
  auto* certificate = Create<CLanguageCertificationCard>(cStep);
  ASSERT_TRUE(certificate);
  certificate->SetProgress(1);
  // The template's thumbnail starts at alpha 0.5, so full white proves that SetProgress repainted
  // it.
  EXPECT_EQ(certificate->img_thumbnail->color, engine::Color::white);
  // Back to 0, where an ordinary certificate would show the notice. The name entry can then come
  // from AlwaysNameEntry alone.
  certificate->SetProgress(0);
  certificate->SetStepCard(cStep, chapter);
  Tap(certificate);
  EXPECT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_TEXT_INPUT"; })) << TopPopupKey();
}

}  // namespace
}  // namespace LearningCourse
