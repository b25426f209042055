// The input pads, the pad controller, the colour container, the field buttons and the small screen
// widgets, from the templates of assets/blocks/pads where the screen has them.
#include "blocks/runner/pads/ColorPads.h"
#include "blocks/runner/pads/InputPads.h"
#include "blocks/runner/pads/ScreenWidgets.h"
#include "blocks/runner/testing/BlockListFixture.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO::testing {
namespace {

using PAD = Enum::PAD_TYPE;

// Loads the pad template and builds a stand-alone field, an image with a text child, for the pads
// to write to. The tests open pads through the controller, press the template's real key buttons
// and then look at the field. GoogleTest makes a new fixture for each test, so no typed text or
// open pad carries over.
class Pads : public BlockListTest {
 protected:
  void SetUp() override {
    // Has to run first: mainCanvas, used right below, comes from the base fixture.
    BlockListTest::SetUp();
    pads = Load("blocks/pads/InputPads", mainCanvas->transform());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use these
    // pointers unchecked.
    ASSERT_NE(pads, nullptr);
    controller = pads->GetComponent<InputPadController>();
    field = engine::GameObject::Create("Field", mainCanvas);
    field->AddComponent<engine::RectTransform>();
    fieldImage = field->AddComponent<engine::Image>();
    // Blue differs from the default highlight (yellow) and the default normal colour (white), so a
    // test can tell a restored tint from a newly set one.
    fieldImage->color = engine::Color::blue;
    fieldText = engine::GameObject::Create("InputButtonText", field)->AddComponent<engine::Text>();
    // A starting text that is not empty shows whether opening a pad cleared the field or left it
    // alone.
    fieldText->text = "5";
  }
  // The kind's number is the index into the controller's list and is not checked here, so it must
  // lie within the list. A pad of another class gives null, which the callers assert against.
  template <class P>
  P* PadOf(PAD kind) const {
    return dynamic_cast<P*>(controller->inputPadList[static_cast<size_t>(kind)].Get());
  }
  // Presses the pad's key buttons named, in order.
  void Keys(InputPad* pad, std::initializer_list<const char*> names) {
    // Goes through the buttons' onClick, so the template's wiring of keys to pad methods is tested
    // along with the pads. A missing key ends only this helper; the calling test runs on with the
    // failure recorded.
    for (const char* name : names) {
      engine::Transform* key = pad->transform()->Find(std::string("Key_") + name);
      ASSERT_NE(key, nullptr) << name;
      key->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
  }
  static bool WindowOpen(InputPad* pad) { return pad->windowAnimation->IsOpen(); }

  // Keys typed on a freshly opened pad, what the field shows then and what closing writes.
  struct Typing {
    // Only a view of the list written in the caller's braces, so a Typing must not be kept after
    // the ExpectTyping call.
    std::initializer_list<const char*> keys;
    const char* shown;
    const char* written;
  };
  // Runs each case as open, type, compare, close, compare. The cases share one pad and one field,
  // so they also check that nothing typed in one case leaks into the next.
  void ExpectTyping(PAD kind, std::initializer_list<Typing> cases) {
    InputPad* pad = PadOf<InputPad>(kind);
    ASSERT_NE(pad, nullptr);
    for (const Typing& c : cases) {
      SCOPED_TRACE(c.written);
      controller->OpenPad(kind, fieldImage, fieldText);
      Keys(pad, c.keys);
      // Read before closing, to separate what the keys put together from what the default and the
      // clamping make of it.
      EXPECT_EQ(fieldText->text, c.shown);
      controller->ClosePad();
      EXPECT_EQ(fieldText->text, c.written);
    }
  }

  engine::GameObject* pads = nullptr;
  InputPadController* controller = nullptr;
  engine::GameObject* field = nullptr;
  engine::Image* fieldImage = nullptr;
  engine::Text* fieldText = nullptr;
  // Built with the fixture, so it is already listening when SetUp loads the template.
  engine::LogCapture log;
};

TEST_F(Pads, TheIntPadTakesTwoDigitsAndClampsOnClose) {
  auto* pad = PadOf<IntNumberPad>(PAD::IntNumber);
  ASSERT_NE(pad, nullptr);
  controller->OpenPad(PAD::IntNumber, fieldImage, fieldText);
  EXPECT_EQ(controller->inputPad.Get(), pad);
  EXPECT_EQ(fieldText->text, "");
  EXPECT_TRUE(fieldImage->color == pad->highlightedColor);
  EXPECT_TRUE(WindowOpen(pad));
  // The third key is dropped at the limit of two digits, leaving "47"; closing then clamps 47 to
  // the maximum, 10.
  Keys(pad, {"4", "7", "3"});
  EXPECT_EQ(fieldText->text, "47");
  Keys(pad, {"Close"});
  EXPECT_EQ(fieldText->text, "10");
  // Closing brings back the colour the field had before opening, not the pad's own normalColor.
  EXPECT_TRUE(fieldImage->color == engine::Color::blue);
  EXPECT_FALSE(WindowOpen(pad));

  // Nothing typed gives the default 0. In the last case the leading zero uses one of the two
  // digits and shows until closing, which reads "09" as 9 and writes it plainly.
  ExpectTyping(PAD::IntNumber, {{{}, "", "0"}, {{"7"}, "7", "7"}, {{"1", "2", "Backspace"}, "1", "1"}, {{"0", "9"}, "09", "9"}});
}

TEST_F(Pads, TheFloatPadsRandomKeyWritesItsMarkerAndOtherKeysReplaceIt) {
  auto* pad = PadOf<FloatNumberPad>(PAD::FloatNumber);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(PadOf<FloatNumberPad>(PAD::RandomDelayNumber), pad) << "the list serves the random delay with it";
  // A digit after the random marker replaces it, and one Backspace removes the whole marker, not a
  // single character. 0 is raised to the minimum 0.1 and 250 lowered to 99. In the last case the
  // point counts towards the limit of three, so "1.5" is full and the 7 is dropped.
  ExpectTyping(PAD::FloatNumber, {{{"Random", "5"}, "5", "5"}, {{"0"}, "0", "0.1"}, {{"2", "5", "0"}, "250", "99"},
                                  {{}, "", "1"}, {{"Random"}, "랜덤", "랜덤"}, {{"Random", "Backspace"}, "", "1"},
                                  {{"1", "Point", "5", "7"}, "1.5", "1.5"}});
}

TEST_F(Pads, TheLoopPadsInfiniteKeyStaysAndAnEmptyTextBecomesOne) {
  auto* pad = PadOf<LoopNumberPad>(PAD::LoopNumber);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->infiniteText, "Infinite");
  // Unlike the random marker, the infinite text is not replaced by a digit: "Infinite" then "3"
  // stays infinite, and it takes a Backspace to clear it. The 0 stays 0, as this pad has a default
  // for empty text but no minimum.
  ExpectTyping(PAD::LoopNumber, {{{"Infinite", "Backspace"}, "", "1"}, {{"Infinite"}, "Infinite", "Infinite"},
                                 {{"Infinite", "3"}, "Infinite", "Infinite"}, {{"1", "2", "3"}, "12", "12"},
                                 {{"0"}, "0", "0"}});
}

TEST_F(Pads, TheDotMatrixPadWritesTheChosenPositionOrZeroWithTheBasicPicture) {
  auto* pad = PadOf<DotMatrixPad>(PAD::DotMatrix);
  ASSERT_NE(pad, nullptr);
  // A sprite made for this test, so that comparing pointers below proves which picture the field
  // shows.
  pad->basicImage = std::make_shared<engine::Sprite>();
  engine::Image* shown = engine::GameObject::Create("dotImage", field)->AddComponent<engine::Image>();
  // The pad draws into the field's first child, and SetUp has already put the text there, so the
  // picture has to be moved ahead of it.
  shown->transform()->SetAsFirstSibling();
  controller->OpenPad(PAD::DotMatrix, fieldImage, fieldText);
  controller->ClosePad();
  EXPECT_EQ(fieldText->text, "0");
  EXPECT_EQ(shown->sprite, pad->basicImage);

  // The written text is the position among the siblings counted from zero, so the third picture
  // gives "2".
  engine::Image* third = pad->transform()->Find("Pictures/2")->gameObject()->GetComponent<engine::Image>();
  third->sprite = std::make_shared<engine::Sprite>();
  controller->OpenPad(PAD::DotMatrix, fieldImage, fieldText);
  // Choosing a picture also closes the pad, which is why no ClosePad follows.
  pad->Input(third);
  EXPECT_EQ(fieldText->text, "2");
  EXPECT_EQ(shown->sprite, third->sprite);
  // The choice is forgotten on closing; otherwise the next opening without a choice would not fall
  // back to "0" and the basic picture.
  EXPECT_FALSE(pad->hasSelected);
  EXPECT_FALSE(WindowOpen(pad));
}

TEST_F(Pads, TheColourPadColoursTheFieldAndLeavesItsTextAndTint) {
  auto* pad = PadOf<ColorPad>(PAD::Color);
  ASSERT_NE(pad, nullptr);
  controller->OpenPad(PAD::Color, fieldImage, fieldText);
  // Set after opening, so the check below sees whether choosing a colour or closing touches the
  // text.
  fieldText->text = "kept";
  engine::Image* red = pad->transform()->Find("Colors/0")->gameObject()->GetComponent<engine::Image>();
  pad->Input(red);
  EXPECT_TRUE(fieldImage->color == engine::Color::red);
  EXPECT_EQ(fieldText->text, "kept");
  EXPECT_FALSE(WindowOpen(pad));
  controller->OpenPad(PAD::Color, fieldImage, fieldText);
  // The field is red from the choice before, so white proves that the earlier choice was dropped
  // and not used again.
  pad->Close();
  EXPECT_TRUE(fieldImage->color == engine::Color::white) << "no choice: white";
}

TEST_F(Pads, AKindWithoutAPadOpensNothingAndOpeningAnotherLeavesTheFirstOpen) {
  // No pad serves this kind, so the field must keep its "5": it may be cleared only once a pad has
  // been found.
  controller->OpenPad(PAD::ByteNumber, fieldImage, fieldText);
  EXPECT_EQ(controller->inputPad.Get(), nullptr);
  EXPECT_EQ(fieldText->text, "5");
  // A number far beyond the list has to be turned away before it is used as an index.
  controller->OpenPad(static_cast<PAD>(42), fieldImage, fieldText);
  EXPECT_EQ(controller->inputPad.Get(), nullptr);
  auto* intPad = PadOf<IntNumberPad>(PAD::IntNumber);
  controller->OpenPad(PAD::IntNumber, fieldImage, fieldText);
  controller->OpenPad(PAD::LoopNumber, fieldImage, fieldText);
  // The controller remembers only the latest pad, so ClosePad would now reach the loop pad while
  // the number pad's window stays open.
  EXPECT_TRUE(WindowOpen(intPad));
  EXPECT_EQ(controller->inputPad.Get(), PadOf<InputPad>(PAD::LoopNumber));
}

TEST_F(Pads, TheColourContainerOpensWithPadDataAndAButtonGivesItsColour) {
  engine::GameObject* root = Load("blocks/pads/ColorPadContainer", mainCanvas->transform());
  ASSERT_NE(root, nullptr);
  auto* container = ColorPadContainer::Instance();
  ASSERT_EQ(container, root->GetComponent<ColorPadContainer>());
  engine::GameObject* overlay = container->_Button_Overlay->gameObject();
  // Despite its name, this call hands over the image that is to receive the colour; it comes
  // before the opening, and the button's click below writes to that image.
  container->GetResultColor(fieldImage);
  container->OpenInputPad(PAD::Color);
  EXPECT_NE(dynamic_cast<ColorData*>(container->_colorPad.get()), nullptr);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(container->_Animation_InputPadWindow->IsOpen());
  engine::Transform* button = root->transform()->Find("InputPad/ColorPad/3");
  // Saved before the button is painted black, to compare with what the click delivers.
  const engine::Color third = button->gameObject()->GetComponent<engine::Image>()->color;
  button->gameObject()->GetComponent<engine::Image>()->color = engine::Color::black;  // the colour was taken at creation
  button->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(fieldImage->color == third);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(container->_Animation_InputPadWindow->IsOpen());
  // Closing drops the pad data, so a null _colorPad stands for "nothing open" in the checks that
  // follow.
  EXPECT_EQ(container->_colorPad, nullptr);

  container->OpenInputPad(PAD::DotMatrix);
  EXPECT_NE(dynamic_cast<DotMatrixData*>(container->_colorPad.get()), nullptr);
  // A tap on the overlay closes the container without a choice.
  container->_Button_Overlay->onClick.Invoke();
  EXPECT_EQ(container->_colorPad, nullptr);
  EXPECT_FALSE(overlay->activeSelf());

  // A number kind has no picture data here: the container stays closed and logs the message
  // checked below.
  container->OpenInputPad(PAD::IntNumber);
  EXPECT_EQ(container->_colorPad, nullptr);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(log.Contains("Cannot find type of pad."));
}

TEST_F(Pads, LoadImagePadGivesDataOnlyForTheTwoPictureKinds) {
  for (int kind = 0; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    auto data = ImagePadSet::LoadImagePad(static_cast<PAD>(kind));
    // Compares the bare numbers of the enum, so reordering PAD_TYPE breaks this test even if
    // LoadImagePad still serves the right kinds.
    EXPECT_EQ(data != nullptr, kind == 4 || kind == 5);
    if (data) {
      // Set to true first, so that the false below can only come from Init.
      data->isSelected = true;
      data->Init();
      EXPECT_FALSE(data->isSelected);
    }
  }
}

TEST_F(Pads, FieldButtonsLinkTheirPartsByKindAndOpenTheirPad) {
  engine::GameObject* list = Load("blocks/list/BlockDelay", mainCanvas->transform());
  auto* button = list->transform()->Find("InputField")->gameObject()->GetComponent<InputFieldButton>();
  ASSERT_NE(button, nullptr);
  // The button must have linked the very Text that the delay block reads its number from, not just
  // one that looks the same.
  EXPECT_EQ(button->_Text_PadNumber.Get(), list->GetComponent<BlockDelay>()->delayNum.Get());
  button->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(controller->inputPad.Get(), PadOf<InputPad>(PAD::FloatNumber));
  // An empty text shows that the click passed this field to the pad, since opening clears the
  // field it is given.
  EXPECT_EQ(list->GetComponent<BlockDelay>()->delayNum->text, "");

  engine::GameObject* dots = engine::GameObject::Create("Dots", mainCanvas);
  // Kept inactive while it is put together, so that Awake runs at the activation below, with
  // padType and the children already in place.
  dots->SetActive(false);
  dots->AddComponent<engine::RectTransform>();
  dots->AddComponent<engine::Image>();
  engine::GameObject::Create("dotImage", dots)->AddComponent<engine::Image>();
  auto* id = engine::GameObject::Create("ID", dots)->AddComponent<engine::Text>();
  auto* dotButton = dots->AddComponent<InputFieldButton>();
  dotButton->padType = PAD::DotMatrix;
  dots->SetActive(true);
  EXPECT_EQ(dotButton->_Text_ImageID.Get(), id);
  EXPECT_NE(dotButton->_Image_PadImage.Get(), nullptr);

  // The colour kind opens the container and not a pad of the controller, so an instance has to
  // exist before OnClick.
  Load("blocks/pads/ColorPadContainer", mainCanvas->transform());
  engine::GameObject* swatch = engine::GameObject::Create("Swatch", mainCanvas);
  swatch->SetActive(false);
  swatch->AddComponent<engine::RectTransform>();
  auto* swatchImage = swatch->AddComponent<engine::Image>();
  auto* colorButton = swatch->AddComponent<InputFieldButton>();
  colorButton->padType = PAD::Color;
  swatch->SetActive(true);
  // For a colour field the button links the image on its own object, where the dot matrix field
  // above has a child for its picture.
  EXPECT_EQ(colorButton->_Image_PadColor.Get(), swatchImage);
  colorButton->OnClick();
  EXPECT_EQ(ColorPadContainer::Instance()->_Image_ResultColor.Get(), swatchImage);
  EXPECT_NE(ColorPadContainer::Instance()->_colorPad, nullptr);
}

TEST_F(Pads, TheControllerAndContainerAreTheFirstLiveInstances) {
  // Awakes while the first controller lives, so it does not register.
  auto* second = engine::GameObject::Create("Second")->AddComponent<InputPadController>();
  EXPECT_EQ(InputPadController::Instance(), controller);
  engine::Object::Destroy(pads);
  // Destroy takes effect with the frame, so the registry is looked at only after a tick.
  engine::Loop::Tick(0.05);
  // The second controller is still alive but does not move up; the place stays empty until another
  // one awakes, as the third does next.
  EXPECT_EQ(InputPadController::Instance(), nullptr);
  auto* third = engine::GameObject::Create("Third")->AddComponent<InputPadController>();
  EXPECT_EQ(InputPadController::Instance(), third);
  (void)second;

  // The container follows the same rule: the second copy neither replaces the first nor succeeds
  // it.
  engine::GameObject* first = Load("blocks/pads/ColorPadContainer", mainCanvas->transform());
  Load("blocks/pads/ColorPadContainer", mainCanvas->transform());
  EXPECT_EQ(ColorPadContainer::Instance(), first->GetComponent<ColorPadContainer>());
  engine::Object::Destroy(first);
  engine::Loop::Tick(0.05);
  EXPECT_EQ(ColorPadContainer::Instance(), nullptr);
  engine::GameObject* next = Load("blocks/pads/ColorPadContainer", mainCanvas->transform());
  EXPECT_EQ(ColorPadContainer::Instance(), next->GetComponent<ColorPadContainer>());
}

TEST_F(Pads, AToggleSwitchUnderADotsParentKeepsItsLabel) {
  auto make = [&](const std::string& parentName) {
    engine::GameObject* parent = engine::GameObject::Create(parentName, mainCanvas);
    engine::GameObject* object = engine::GameObject::Create("Switch", parent);
    // Inactive until the label, background and keys are set, because Awake reads all of them once,
    // at activation.
    object->SetActive(false);
    object->AddComponent<engine::Toggle>();
    auto* label = engine::GameObject::Create("Label", object)->AddComponent<engine::Text>();
    label->text = "as made";
    auto* background = object->AddComponent<engine::Image>();
    auto* toggleSwitch = object->AddComponent<ToggleSwitch>();
    toggleSwitch->label = label;
    toggleSwitch->backgroundImage = background;
    toggleSwitch->toggleTrueKey = "text_on";
    toggleSwitch->toggleFalseKey = "text_off";
    object->SetActive(true);
    return toggleSwitch;
  };
  ToggleSwitch* plain = make("Panel");
  // The toggle starts off, so this text comes from Awake's own first painting and not from a
  // change.
  EXPECT_EQ(plain->label->text, "Off");
  EXPECT_TRUE(plain->backgroundImage->color == plain->offColor);
  // Goes through the toggle, so it also proves that Awake attached the listener.
  plain->cachedToggle->SetIsOn(true);
  EXPECT_EQ(plain->label->text, "On");
  EXPECT_TRUE(plain->backgroundImage->color == plain->onColor);
  ToggleSwitch* dot = make("Row3Dots");
  // The parent's name ends with "Dots", so Awake leaves before it fetches or shows any label.
  EXPECT_EQ(dot->label->text, "as made");
}

TEST_F(Pads, TheFoldButtonFlipsBetweenItsContentsAndItsFoldedPicture) {
  engine::GameObject* object = engine::GameObject::Create("Fold", mainCanvas);
  auto* fold = object->AddComponent<FoldButton>();
  fold->buttonImage = object->AddComponent<engine::Image>();
  fold->folded = std::make_shared<engine::Sprite>();
  fold->unfolded = std::make_shared<engine::Sprite>();
  engine::GameObject* a = engine::GameObject::Create("A", mainCanvas);
  engine::GameObject* b = engine::GameObject::Create("B", mainCanvas);
  fold->contents = {a, b};
  fold->foldedImage = engine::GameObject::Create("FoldedImage", mainCanvas);
  // Matches isFolded being false at the start, as the button does not line its widgets up until it
  // is pressed.
  fold->foldedImage->SetActive(false);
  // infoText is still empty here, so this press also covers a fold button without one.
  fold->OnPressButton();
  EXPECT_TRUE(fold->isFolded);
  EXPECT_EQ(fold->buttonImage->sprite, fold->folded);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(fold->foldedImage->activeSelf());
  engine::GameObject* info = engine::GameObject::Create("Info", mainCanvas);
  fold->infoText = info;
  fold->OnPressButton();
  EXPECT_FALSE(fold->isFolded);
  EXPECT_EQ(fold->buttonImage->sprite, fold->unfolded);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(fold->foldedImage->activeSelf());
  EXPECT_TRUE(info->activeSelf());
}

TEST_F(Pads, AnEmptyLoopShowsItsHintUntilABlockGoesIn) {
  engine::GameObject* loop = Load("blocks/list/BlockLoop", mainCanvas->transform());
  engine::GameObject* hint = loop->transform()->Find("Hint")->gameObject();
  engine::Loop::Tick(0.05);
  // The hint follows the child count in Update, so the loop has to run before it can be checked.
  engine::Loop::Tick(0.05);
  EXPECT_TRUE(hint->activeSelf());
  // The block goes into the loop's content, the object whose children are counted; the hint sits
  // outside it, directly under the loop.
  Load("blocks/list/BlockDelay", ContentOf(loop));
  engine::Loop::Tick(0.05);
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(Pads, TheExplanationOverlayShowsACopyInTheSpotlightAndDestroysItAfterHiding) {
  engine::GameObject* view = Load("blocks/pads/BlockExplainView", mainCanvas->transform());
  auto* explain = view->GetComponent<BlockExplainViewController>();
  engine::GameObject* focus = Load("blocks/list/BlockDelay", mainCanvas->transform());
  auto* focusBox = dynamic_cast<engine::RectTransform*>(focus->transform());
  // Moves the block away from its loaded place, so the spotlight has a position of its own to go
  // to.
  focusBox->anchoredPosition = {200, 100};
  explain->Show(focus, "Waits a while.");
  EXPECT_TRUE(view->activeSelf());
  EXPECT_EQ(explain->cashedFocusingObject.Get(), nullptr) << "filled on the next frame";
  // Runs the call that Show scheduled; from here the copy exists and the spotlight has begun to
  // open.
  engine::Loop::Tick(0.05);
  engine::GameObject* copy = explain->cashedFocusingObject.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), explain->focusingObjectParent.Get());
  auto* copyBox = dynamic_cast<engine::RectTransform*>(copy->transform());
  // Compared with the block's real size, which equals the copy's sizeDelta because the copy's
  // anchors meet in one point.
  EXPECT_TRUE(copyBox->sizeDelta == focusBox->rect().size());
  EXPECT_TRUE(copyBox->anchorMin == engine::Vector2(0, 0));
  EXPECT_TRUE(copyBox->pivot == engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(explain->messageText->text, "Waits a while.");
  EXPECT_TRUE(explain->overlayButton->interactable());
  // The text is already set but its object stays hidden while the spotlight is still moving.
  EXPECT_FALSE(explain->messageText->gameObject()->activeSelf());
  Seconds(0.4);
  EXPECT_TRUE(explain->messageText->gameObject()->activeSelf()) << "shown at the end of the opening";
  EXPECT_TRUE(explain->focusViewAnimation->IsOpen());

  explain->Hide();
  // Hidden at once, while the overlay itself stays active until the closing animation has ended.
  EXPECT_FALSE(explain->messageText->gameObject()->activeSelf());
  EXPECT_FALSE(explain->overlayButton->interactable());
  Seconds(0.4);
  EXPECT_FALSE(view->activeSelf());
  // One more frame lets the destruction of the copy take effect before the children are counted.
  engine::Loop::Tick(0.05);
  EXPECT_EQ(explain->cashedFocusingObject.Get(), nullptr);
  EXPECT_EQ(explain->focusingObjectParent->childCount(), 0);
}

}  // namespace
}  // namespace KIVO::testing

namespace KIVO::testing {
namespace {

TEST_F(Pads, TheEditorAndPadTemplatesLoadWithoutErrors) {
  for (const char* address : {"blocks/list/BlockEditor", "blocks/list/BlockWrite", "blocks/list/BlockBuzzer",
                              "blocks/list/BlockDelay", "blocks/list/BlockLoop", "blocks/pads/InputPads",
                              "blocks/pads/ColorPadContainer", "blocks/pads/BlockExplainView"}) {
    SCOPED_TRACE(address);
    // Each template is judged only by what it logs itself, not by what the ones before it left in
    // the log.
    log.Clear();
    // A template that does not load ends the whole test, while an unwanted log entry is only
    // recorded and the next address still runs.
    ASSERT_NE(Load(address, mainCanvas->transform()), nullptr);
    // A frame is run so that messages from the template's first update count as well as those from
    // loading.
    engine::Loop::Tick(0.05);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 0u) << ::testing::PrintToString(log.Texts());
  }
}

}  // namespace
}  // namespace KIVO::testing
