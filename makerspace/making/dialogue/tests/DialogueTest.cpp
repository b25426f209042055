// The mascot dialogue popup, instantiated under a stand-in key and opened through the screen manager,
// reading the shipped dialogue "Datas/Dialogue_MakerSpaceWelcome" (Nilo, Nilo, Tek) from the
// built-in resources.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/framework/FrameData.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "platform/device/i18n/Localization.h"
#include "platform/ui/events/EventSystem.h"

namespace KIVO {
namespace {

using Character = Enum::DIALOGUE_CHARACTER;
using Position = Enum::DIALOGUE_CHARACTER_POSITION;
using Emotion = Enum::DIALOGUE_CHARACTER_EMOTION;
using Action = std::function<void()>;

constexpr FRAME_KEY DIALOGUE_KEY = FRAME_KEY::POPUP_MAKING_MATERIAL_DETAIL;  // a key with no screen
// DialogueTemplates pairs this address with DIALOGUE_KEY and answers it with MakePopup, so no
// shipped template has to exist under it.
constexpr const char* DIALOGUE_ADDRESS = "Tests/Popup_Dialogue";
constexpr const char* WELCOME = "Dialogue_MakerSpaceWelcome";

// Each child gets a RectTransform, which the figure tests need: they read pivot and anchors.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->AddComponent<engine::RectTransform>();
  return go;
}
engine::Image* ImageChild(engine::GameObject* parent, const std::string& name) {
  return Child(parent, name)->AddComponent<engine::Image>();
}

// The popup built in code: the bubble with its typewriter text, the two figures, the plates and the
// tap area.
engine::GameObject* MakePopup(engine::Transform* parent) {
  // A null parent is allowed and makes the popup a root object.
  engine::GameObject* root = engine::GameObject::Create("Popup_Dialogue(Clone)", parent ? parent->gameObject() : nullptr);
  root->AddComponent<engine::Canvas>();
  // Nothing in this function assigns the popup's button_nextDialogue, which Tap relies on, whereas
  // the controller's references are wired by hand below.
  Child(root, "button_nextDialogue")->AddComponent<DesignSystem::CustomButton>();
  engine::Image* bubble = ImageChild(root, "img_bubble");
  engine::GameObject* line = Child(bubble->gameObject(), "txt_line");
  auto* typing = line->AddComponent<TextAnimation>();
  typing->text_target = line->AddComponent<Typography>();
  // The tests' waits depend on this pace: the first line must still be incomplete after 0.2
  // seconds, and each line must be complete after 5.
  typing->animationSpeed = 0.05f;

  // Builds one figure with a picture for each of six moods under CharacterParent. The mood tests
  // read activeSelf on these pictures, so each mood needs an object of its own.
  auto figure = [root](const std::string& name) {
    engine::GameObject* go = Child(root, name);
    engine::GameObject* parentRect = Child(go, "CharacterParent");
    auto* character = go->AddComponent<DialogueCharacter>();
    character->characterIdle = ImageChild(parentRect, "idle");
    character->characterSad = ImageChild(parentRect, "sad");
    character->characterAngry = ImageChild(parentRect, "angry");
    character->characterEmbarrassed = ImageChild(parentRect, "embarrassed");
    character->characterHappy = ImageChild(parentRect, "happy");
    character->characterArrogant = ImageChild(parentRect, "arrogant");
    character->Awake();  // as when the template is made, now that its pictures are set
    return character;
  };
  DialogueCharacter* nilo = figure("Nilo");
  DialogueCharacter* tek = figure("Tek");

  // Border and text are children of their plate, so switching the plate's object off takes them
  // with it. That is why the tests look only at the plate's activeSelf.
  auto* names = Child(root, "Names")->AddComponent<DialogueName>();
  names->image_nameRight = ImageChild(names->gameObject(), "image_nameRight");
  names->image_nameRightBorder = ImageChild(names->image_nameRight->gameObject(), "border");
  names->text_nameRight = Child(names->image_nameRight->gameObject(), "text")->AddComponent<Typography>();
  names->image_nameLeft = ImageChild(names->gameObject(), "image_nameLeft");
  names->image_nameLeftBorder = ImageChild(names->image_nameLeft->gameObject(), "border");
  names->text_nameLeft = Child(names->image_nameLeft->gameObject(), "text")->AddComponent<Typography>();

  root->AddComponent<Popup_Dialogue>();
  auto* controller = root->AddComponent<Controller_Dialogue>();
  // These references are filled before the root is returned, so the manager cannot open the popup
  // with a half-wired controller.
  controller->textAnimation = typing;
  controller->nilo = nilo;
  controller->tek = tek;
  controller->dialogueName = names;
  controller->dialogueImage = bubble;
  root->AddComponent<Model_Dialogue>();
  return root;
}

// Wraps the store's template source and adds a single entry, the dialogue popup. Other addresses
// are passed through to the store, so the remaining screens behave as shipped.
class DialogueTemplates final : public FrameTemplates {
 public:
  DialogueTemplates() : store_(FrameTemplates::FromStore()) {}
  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override {
    engine::Task<std::shared_ptr<const Common::UI::FrameData>> loading = store_->LoadFrameData();
    std::shared_ptr<const Common::UI::FrameData> shipped = co_await loading;
    // The shipped data is shared and const, so the extra entry goes into a copy and the store's
    // own object stays unchanged.
    auto data = std::make_shared<Common::UI::FrameData>(*shipped);
    // Key and address both go in at index 0, which keeps the two lists aligned: an entry that was
    // at index 4 in both is now at index 5 in both. Inserting into one list alone would pair keys
    // with the wrong addresses.
    data->keyList.insert(data->keyList.begin(), std::string(ToString(DIALOGUE_KEY)));
    data->frameList.insert(data->frameList.begin(), DIALOGUE_ADDRESS);
    co_return data;
  }
  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                            engine::Ref<engine::Transform> parent) override {
    if (address == DIALOGUE_ADDRESS) co_return engine::Ref<engine::GameObject>(MakePopup(parent.Get()));
    engine::Task<engine::Ref<engine::GameObject>> making = store_->Instantiate(address, parent);
    co_return co_await making;
  }

 private:
  std::unique_ptr<FrameTemplates> store_;
};

// Fixture for the popup tests. Begin must come first, then Open, which fills popup and controller;
// both are null until then, and Tap, Next, Line and WholeLine dereference them.
class DialoguePopup : public testing::ScreenWorld {
 protected:
  void Begin() {
    // The world of Start, with this popup's template source in place before the manager loads.
    Start(false);
    FrameTemplates::Set(std::make_unique<DialogueTemplates>());
    engine::GameObject::Create("MainCanvas")->AddComponent<engine::Canvas>();
    engine::GameObject* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    // Keeps the event system alive if a scene load follows.
    engine::Object::DontDestroyOnLoad(events);
    // Called for its effect alone, once the template source, canvas and event system are in place.
    UIManager::Instance();
    Data::User::User user;
    // The same name is the default in Localized, so the two must change together.
    user.name = "Mina";
    UserManager::Instance()->SetCurrentUser(user);
  }
  // Starts the opening without awaiting it, then lets the world run until a popup is on the stack.
  // The ASSERT macros return from the enclosing function, so this helper has to stay void, and a
  // failure here leaves Open but not the calling test.
  void Open(engine::Args args) {
    Manager().OpenPopupAsync(DIALOGUE_KEY, std::move(args)).Forget();
    ASSERT_TRUE(Until([] { return Manager().PopupStack().size() > 0; }));
    // The newest popup is at the back of the stack.
    popup = dynamic_cast<Popup_Dialogue*>(Manager().PopupStack().back());
    ASSERT_NE(popup, nullptr);
    controller = popup->GetComponent<Controller_Dialogue>();
  }
  bool IsOpen() const { return !Manager().PopupStack().empty(); }
  // Fires the click event directly, so no pointer position or raycast is involved.
  void Tap() { popup->button_nextDialogue->onClick.Invoke(); }
  // Lets the line finish typing, then taps to the next one.
  void Next() {
    // Without this wait the tap would only complete the current line and the index would not move.
    Seconds(5);
    Tap();
  }
  // Gives the text as shown at this moment, which is shorter than the whole line while typing is
  // under way.
  std::string Line() const { return controller->textAnimation->text_target->text; }
  // The line once typed out.
  std::string WholeLine() {
    Seconds(5);
    return Line();
  }
  // Works out the expected line independently of the popup. Each pass replaces the first token
  // left and searches again from the start, so a text with two tokens takes two passes. The 15 is
  // the length of "{user_nickname}", and the name must not contain that token or the loop would
  // not end. Other tokens, such as {project_name}, stay as written.
  static std::string Localized(const std::string& key, const std::string& name = "Mina") {
    std::string text = engine::Localization::GetTranslation(key);
    for (size_t at = text.find("{user_nickname}"); at != std::string::npos; at = text.find("{user_nickname}"))
      text.replace(at, 15, name);
    return text;
  }
  static engine::Color ColourOf(engine::Image* image) { return image->color; }

  Popup_Dialogue* popup = nullptr;
  Controller_Dialogue* controller = nullptr;
};

// Compares channel by channel with a small tolerance, since colours given as fractions of 255 are
// not exact floats. The label tells which check failed.
void ExpectColour(engine::Color actual, engine::Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

// Walks through the three nodes. Each WholeLine call lets typing finish, so the single Tap after
// it moves on to the next node.
TEST_F(DialoguePopup, NiloSpeaksTwiceThenTekAndNiloGreysOnlyAtTheChangeOfSpeaker) {
  Begin();
  Open({std::string(WELCOME)});
  DialogueCharacter* nilo = controller->nilo.Get();
  DialogueCharacter* tek = controller->tek.Get();
  EXPECT_EQ(WholeLine(), Localized("dialogue_makerSpaceWelcome_0"));
  EXPECT_EQ(nilo->currentEmotion, Emotion::HAPPY);
  EXPECT_TRUE(nilo->characterHappy->gameObject()->activeSelf());
  EXPECT_FALSE(nilo->characterIdle->gameObject()->activeSelf());
  // With the pivot and both anchors at the same point, the figure is pinned to the left middle and
  // does not stretch with its parent.
  EXPECT_EQ(nilo->characterParent->pivot, DialogueCharacter::LEFT_MIDDLE);
  EXPECT_EQ(nilo->characterParent->anchorMin, DialogueCharacter::LEFT_MIDDLE);
  EXPECT_EQ(nilo->characterParent->anchorMax, DialogueCharacter::LEFT_MIDDLE);
  ExpectColour(nilo->currentImage->color, engine::Color::white, "Nilo speaks in full colour");
  EXPECT_FALSE(tek->currentImage) << "Tek is not shown before his line";

  Tap();
  EXPECT_EQ(WholeLine(), Localized("dialogue_makerSpaceWelcome_1"));
  ExpectColour(nilo->currentImage->color, engine::Color::white, "the same speaker greys nobody");
  EXPECT_TRUE(nilo->characterIdle->gameObject()->activeSelf());
  EXPECT_FALSE(nilo->characterHappy->gameObject()->activeSelf()) << "one mood at a time";

  Tap();
  // No token map was passed to Open, so {project_name} has no value and stays in the text as
  // written.
  EXPECT_EQ(WholeLine(), "I'm Tek. Today we make the {project_name}.");
  ExpectColour(tek->currentImage->color, engine::Color::white, "Tek speaks in full colour");
  EXPECT_EQ(tek->characterParent->pivot, DialogueCharacter::RIGHT_MIDDLE);
  EXPECT_TRUE(tek->characterArrogant->gameObject()->activeSelf());
  // Only the colour channels are halved; alpha stays 1, so the figure is dimmed and not
  // see-through.
  ExpectColour(nilo->currentImage->color, engine::Color{0.5f, 0.5f, 0.5f, 1}, "Nilo stands by in grey");
  EXPECT_EQ(nilo->currentEmotion, Emotion::IDLE) << "keeping his last mood";
  EXPECT_EQ(nilo->currentPosition, Position::LEFT) << "and side";
  EXPECT_TRUE(nilo->currentImage->gameObject()->activeSelf()) << "both figures stay shown";
}

// Covers both meanings of a tap: while typing it completes the line and the index stays 0, and on
// a finished line it moves the index to 1.
TEST_F(DialoguePopup, ATapWhileTypingShowsTheWholeLineAndTheNextTapTheNextLine) {
  Begin();
  Open({std::string(WELCOME)});
  // Long enough for typing to be running, short enough that the line cannot be complete.
  Seconds(0.2);
  const std::string whole = Localized("dialogue_makerSpaceWelcome_0");
  ASSERT_TRUE(controller->textAnimation->IsAnimating);
  EXPECT_LT(Line().size(), whole.size());
  Tap();
  Seconds(0.1);
  EXPECT_EQ(Line(), whole);
  EXPECT_FALSE(controller->textAnimation->IsAnimating);
  EXPECT_EQ(controller->currentDialogueIndex, 0);
  Tap();
  EXPECT_EQ(controller->currentDialogueIndex, 1);
  EXPECT_EQ(WholeLine(), Localized("dialogue_makerSpaceWelcome_1"));
}

// The user's nickname would normally fill {user_nickname}, but a value in the caller's map takes
// precedence. The expected lines therefore say Captain and not Mina.
TEST_F(DialoguePopup, TokensAreReplacedEverywhereAndAGivenTokenTakesTheLaterValue) {
  Begin();
  const std::string second = engine::Localization::GetTranslation("dialogue_makerSpaceWelcome_1");
  // Pins the shipped text, because the check below proves replacement of every occurrence only if
  // the token really appears twice.
  ASSERT_EQ(second, "Are you ready {user_nickname}? Let's go {user_nickname}!");
  // The arguments go by position: dialogue name, closing action, token map. The empty Box holds
  // the action's place so that the map stays third.
  Open({std::string(WELCOME), engine::Box(),
        std::map<std::string, std::string>{{"{project_name}", "smart farm"}, {"{user_nickname}", "Captain"}}});
  EXPECT_EQ(WholeLine(), "Hi Captain! Welcome to the maker space.") << "the given nickname wins";
  Tap();
  EXPECT_EQ(WholeLine(), "Are you ready Captain? Let's go Captain!");
  Tap();
  EXPECT_EQ(WholeLine(), "I'm Tek. Today we make the smart farm.");
}

TEST_F(DialoguePopup, TheUsersNicknameAppearsInEachPlaceOfItsToken) {
  Begin();
  Open({std::string(WELCOME)});
  // This tap lands while the first line is being typed and only completes it; the second one,
  // after the short wait, brings up the line with two tokens.
  Tap();
  Seconds(0.1);
  Tap();
  EXPECT_EQ(WholeLine(), "Are you ready Mina? Let's go Mina!");
}

// Opens the dialogue once per language and checks both speakers each time, so the colours are
// shown not to depend on the language while the names do.
TEST_F(DialoguePopup, PlatesAndBubbleTakeTheSpeakersColoursAndNameInTheLanguage) {
  struct Case {
    const char* language;
    const char* nilo;
    const char* tek;
  };
  Begin();
  for (Case c : {Case{"Korean", "누비", "테크"}, Case{"English", "Nilo", "Tek"}}) {
    // Set before Open, so that the names are looked up in this language.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage(c.language));
    Open({std::string(WELCOME)});
    DialogueName* names = controller->dialogueName.Get();
    EXPECT_TRUE(names->image_nameLeft->gameObject()->activeSelf()) << "Nilo speaks from the left";
    EXPECT_FALSE(names->image_nameRight->gameObject()->activeSelf());
    EXPECT_EQ(names->text_nameLeft->text, c.nilo);
    ExpectColour(names->image_nameLeft->color, DialogueName::NILO_NAME, "Nilo's plate");
    ExpectColour(names->image_nameLeftBorder->color, DialogueName::NILO_NAME_BORDER, "Nilo's border");
    // The bubble colours are written out here as 8-bit channels over 255; 228 / 255, for example,
    // is about 0.894.
    ExpectColour(controller->dialogueImage->color, engine::Color{228 / 255.0f, 138 / 255.0f, 139 / 255.0f, 1},
                 "Nilo's bubble");
    // Two steps pass Nilo's two lines and arrive at Tek's.
    Next();
    Next();
    EXPECT_TRUE(names->image_nameRight->gameObject()->activeSelf()) << "Tek speaks from the right";
    EXPECT_FALSE(names->image_nameLeft->gameObject()->activeSelf());
    EXPECT_EQ(names->text_nameRight->text, c.tek);
    ExpectColour(names->image_nameRight->color, DialogueName::TEK_NAME, "Tek's plate");
    ExpectColour(names->image_nameRightBorder->color, DialogueName::TEK_NAME_BORDER, "Tek's border");
    ExpectColour(controller->dialogueImage->color, engine::Color{248 / 255.0f, 191 / 255.0f, 125 / 255.0f, 1},
                 "Tek's bubble");
    // The stack must be empty before the next language. Otherwise Open would find the old popup
    // there at once and check that one.
    Manager().CloseAllPopups();
    Seconds(0.1);
  }
}

// Three nodes need three taps on finished lines: the first two advance, the third closes. The
// counter would reach 2 if closing ran the action again.
TEST_F(DialoguePopup, TheLastTapClosesThePopupAndRunsTheActionOnce) {
  Begin();
  int closed = 0;
  Open({std::string(WELCOME), Action([&closed] { ++closed; })});
  for (int line = 0; line < 3; ++line) {
    Seconds(5);
    // Checked before each tap, which shows that neither of the first two taps closes the popup.
    ASSERT_TRUE(IsOpen()) << line;
    Tap();
  }
  Seconds(0.5);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(closed, 1);
}

TEST_F(DialoguePopup, AnEmptyOrMissingDialogueClosesAtOnceWithTheAction) {
  // Replaces the shipped dialogue with one that has no nodes. It is written before Begin, so it is
  // in place before anything is opened.
  assets.Write("Resources/Datas/Dialogue_MakerSpaceWelcome.json", R"({"nodes": []})");
  Begin();
  // The first name finds a file with an empty node list, the second finds no file; both must end
  // the same way.
  for (const char* name : {WELCOME, "Dialogue_NoSuchDialogue"}) {
    // Declared inside the loop so that each name counts from 0. The action holds a reference to
    // it, so it must have run before the iteration ends.
    int closed = 0;
    // Open is not used here, because it waits for a popup on the stack and this one closes by
    // itself.
    Manager().OpenPopupAsync(DIALOGUE_KEY, {std::string(name), Action([&closed] { ++closed; })}).Forget();
    Seconds(0.5);
    EXPECT_FALSE(IsOpen()) << name;
    EXPECT_EQ(closed, 1) << name;
    EXPECT_TRUE(log.Contains(std::string("\"") + name + "\" is missing or empty")) << name;
  }
}

// Leaves the first opening on its last node with a token set, then opens again to show that
// neither the index nor the token carries over.
TEST_F(DialoguePopup, ASecondOpeningStartsAtTheFirstNodeWithOnlyItsOwnTokens) {
  Begin();
  Open({std::string(WELCOME), engine::Box(), std::map<std::string, std::string>{{"{project_name}", "dice"}}});
  Next();
  Next();
  ASSERT_EQ(controller->currentDialogueIndex, 2);
  int closed = 0;
  // Calls OnOpen on the same controller without going through the manager, so the state of the
  // first opening is certain to be still there.
  controller->OnOpen({std::string(WELCOME), Action([&closed] { ++closed; })});
  EXPECT_EQ(controller->currentDialogueIndex, 0);
  EXPECT_EQ(WholeLine(), "Hi Mina! Welcome to the maker space.");
  Next();
  Next();
  EXPECT_EQ(WholeLine(), "I'm Tek. Today we make the {project_name}.") << "the earlier token is gone";
  // WholeLine has let the last line finish, so this tap closes the popup and runs the second
  // opening's action.
  Tap();
  Seconds(0.5);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace KIVO
