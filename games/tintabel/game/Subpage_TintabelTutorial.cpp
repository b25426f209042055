/*
 * Drives the two layers of the tutorial, the story in front of the page and the hints over its
 * parts, by switching objects on and off. It holds no step order: a tap only runs the action set
 * for that button, and the code that sets the actions answers with the Say and Show calls.
 * ConvertTutorialOutToIn leads from the first layer to the second through a coroutine, and
 * pendingNext_ carries the follow-up action across its waits. GetBlockCountInPallete reads the
 * live palette list, so a step can depend on whether a block has landed there.
 */
#include "games/tintabel/game/Subpage_TintabelTutorial.h"

#include <utility>

#include "games/tintabel/NewBlock.h"
#include "games/tintabel/TintabelWidgets.h"

namespace KIVO {
namespace {

// The two overloads exist because highlights are held as game objects and pictures as components;
// the type of the reference picks the right one.
void SetShown(engine::GameObject* object, bool isShow) {
  if (object) object->SetActive(isShow);
}
void SetShown(engine::Component* component, bool isShow) {
  if (component) component->gameObject()->SetActive(isShow);
}

}  // namespace

// The strings repeat the members' spelling exactly, "pallete" included. The actions and
// pendingNext_ are not fields: they are set at run time.
void Subpage_TintabelTutorial::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_foregroundOut", btn_foregroundOut);
  v.Field("btn_toolbox", btn_toolbox);
  v.Field("btn_pallete", btn_pallete);
  v.Field("btn_colorBlockOnToolbox", btn_colorBlockOnToolbox);
  v.Field("btn_colorBlockOnPallete", btn_colorBlockOnPallete);
  v.Field("btn_playButton", btn_playButton);
  v.Field("btn_myCanvas", btn_myCanvas);
  v.Field("btn_speedButton", btn_speedButton);
  v.Field("btn_resetButton", btn_resetButton);
  v.Field("btn_loopBlockOnToolbox", btn_loopBlockOnToolbox);
  v.Field("btn_conditionOnBlockOnToolbox", btn_conditionOnBlockOnToolbox);
  v.Field("btn_skip", btn_skip);
  v.Field("outGameTutorial", outGameTutorial);
  v.Field("inGameTutorial", inGameTutorial);
  v.Field("highlight_toolbox", highlight_toolbox);
  v.Field("highlight_pallete", highlight_pallete);
  v.Field("highlight_colorBlockOnToolbox", highlight_colorBlockOnToolbox);
  v.Field("highlight_colorBlockOnPallete", highlight_colorBlockOnPallete);
  v.Field("highlight_playButton", highlight_playButton);
  v.Field("highlight_myCanvas", highlight_myCanvas);
  v.Field("highlight_speedButton", highlight_speedButton);
  v.Field("highlight_resetButton", highlight_resetButton);
  v.Field("highlight_loopBlockOnToolbox", highlight_loopBlockOnToolbox);
  v.Field("highlight_conditionOnBlockOnToolbox", highlight_conditionOnBlockOnToolbox);
  v.Field("image_tintabelOut", image_tintabelOut);
  v.Field("image_quilloOut", image_quilloOut);
  v.Field("image_tintabelSpeechBubbleOut", image_tintabelSpeechBubbleOut);
  v.Field("image_quilloSpeechBubbleOut", image_quilloSpeechBubbleOut);
  v.Field("txt_tintabelSpeechBubbleOut", txt_tintabelSpeechBubbleOut);
  v.Field("txt_quilloSpeechBubbleOut", txt_quilloSpeechBubbleOut);
  v.Field("img_backgroundIn", img_backgroundIn);
  v.Field("img_foregroundIn", img_foregroundIn);
  v.Field("img_tintabelIn", img_tintabelIn);
  v.Field("img_tintabelSpeechBubbleIn", img_tintabelSpeechBubbleIn);
  v.Field("txt_tintabelSpeechBubbleIn", txt_tintabelSpeechBubbleIn);
  v.Field("img_palleteBackground", img_palleteBackground);
  v.Field("img_pointerColorBlockOnToolbox", img_pointerColorBlockOnToolbox);
  v.Field("img_pointerPallete", img_pointerPallete);
  v.Field("img_highlightPallete", img_highlightPallete);
  v.Field("tf_content", tf_content);
}

// Hands out the addresses of the members, so a caller can assign or clear all eleven in one loop
// and the buttons' own actions change. OnClickSkip is left out, so such a loop does not touch
// skipping. The pointers are good only while this sub-page lives, and a twelfth action needs the
// array size changed here and in the header.
std::array<Subpage_TintabelTutorial::Action*, 11> Subpage_TintabelTutorial::TapActions() {
  return {&OnClickForegroundOut, &OnClickToolbox, &OnClickPallete, &OnClickColorBlockOnToolbox,
          &OnClickColorBlockOnPallete, &OnClickPlayButton, &OnClickMyCanvas, &OnClickSpeedButton,
          &OnClickResetButton, &OnClickLoopBlockOnToolbox, &OnClickConditionOnBlockOnToolbox};
}

// All the actions have the same type, so the compiler would accept a button paired with the wrong
// one; check the names when adding a line.
void Subpage_TintabelTutorial::Initialize() {
  WireTintabelButton(btn_foregroundOut, &OnClickForegroundOut);
  WireTintabelButton(btn_toolbox, &OnClickToolbox);
  WireTintabelButton(btn_pallete, &OnClickPallete);
  WireTintabelButton(btn_colorBlockOnToolbox, &OnClickColorBlockOnToolbox);
  WireTintabelButton(btn_colorBlockOnPallete, &OnClickColorBlockOnPallete);
  WireTintabelButton(btn_playButton, &OnClickPlayButton);
  WireTintabelButton(btn_myCanvas, &OnClickMyCanvas);
  WireTintabelButton(btn_speedButton, &OnClickSpeedButton);
  WireTintabelButton(btn_resetButton, &OnClickResetButton);
  WireTintabelButton(btn_loopBlockOnToolbox, &OnClickLoopBlockOnToolbox);
  WireTintabelButton(btn_conditionOnBlockOnToolbox, &OnClickConditionOnBlockOnToolbox);
  WireTintabelButton(btn_skip, &OnClickSkip);
}

// Only the layer's root is switched. Objects beneath it keep their own state, so whatever was left
// on shows again with the layer; ResetTintabelIn is what clears the in-game ones.
void Subpage_TintabelTutorial::ShowOutGameTutorial(bool isShow) { SetShown(outGameTutorial.Get(), isShow); }
void Subpage_TintabelTutorial::ShowInGameTutorial(bool isShow) { SetShown(inGameTutorial.Get(), isShow); }

// Shows one mascot with its bubble and hides the other pair, so a single speaker is left whatever
// the last step showed. The layer itself must already be on through ShowOutGameTutorial.
void Subpage_TintabelTutorial::SayTintabelOut(const std::string& text) {
  SetShown(image_tintabelOut.Get(), true);
  SetShown(image_tintabelSpeechBubbleOut.Get(), true);
  SetShown(image_quilloOut.Get(), false);
  SetShown(image_quilloSpeechBubbleOut.Get(), false);
  SetTintabelText(txt_tintabelSpeechBubbleOut, text);
}

// The mirror of SayTintabelOut. Each undoes the other's pictures, so a script can alternate them
// without a hide in between.
void Subpage_TintabelTutorial::SayQuilloOut(const std::string& text) {
  SetShown(image_quilloOut.Get(), true);
  SetShown(image_quilloSpeechBubbleOut.Get(), true);
  SetShown(image_tintabelOut.Get(), false);
  SetShown(image_tintabelSpeechBubbleOut.Get(), false);
  SetTintabelText(txt_quilloSpeechBubbleOut, text);
}

// This layer has a single speaker, so nothing needs hiding here. The figure and bubble stay until
// the name "tintabel" is hidden or ResetTintabelIn runs.
void Subpage_TintabelTutorial::SayTintabelIn(const std::string& text) {
  SetShown(img_tintabelIn.Get(), true);
  SetShown(img_tintabelSpeechBubbleIn.Get(), true);
  SetTintabelText(txt_tintabelSpeechBubbleIn, text);
}

// Tries the special name, then the pictures, then the highlights, and stops at the first exact,
// case-sensitive match. The names must therefore stay unique across both tables.
void Subpage_TintabelTutorial::ShowInGameTutorialChildren(const std::string& children, bool isShow) {
  // This one name stands for two objects, the figure and its bubble, so it does not fit the tables
  // below, where a name selects one.
  if (children == "tintabel") {
    SetShown(img_tintabelIn.Get(), isShow);
    SetShown(img_tintabelSpeechBubbleIn.Get(), isShow);
    return;
  }
  // The tables are separate because the pointers differ in type. They are built on each call and
  // so use the references as they are now.
  const std::pair<const char*, engine::Component*> images[] = {
      {"background", img_backgroundIn.Get()},
      {"highlightPallete", img_highlightPallete.Get()},
      {"palleteBackground", img_palleteBackground.Get()},
      {"pointerPallete", img_pointerPallete.Get()},
      {"pointerColorBlockOnToolbox", img_pointerColorBlockOnToolbox.Get()},
  };
  // The return ends the whole method, so the highlights are not searched after a picture has
  // matched.
  for (const auto& [name, image] : images)
    if (children == name) return SetShown(image, isShow);
  // A key here is the member's name without "highlight_". Take care with the near twins: "pallete"
  // selects highlight_pallete, while "highlightPallete" selects a picture in the table above.
  const std::pair<const char*, engine::GameObject*> highlights[] = {
      {"toolbox", highlight_toolbox.Get()},
      {"pallete", highlight_pallete.Get()},
      {"colorBlockOnToolbox", highlight_colorBlockOnToolbox.Get()},
      {"colorBlockOnPallete", highlight_colorBlockOnPallete.Get()},
      {"playButton", highlight_playButton.Get()},
      {"myCanvas", highlight_myCanvas.Get()},
      {"speedButton", highlight_speedButton.Get()},
      {"resetButton", highlight_resetButton.Get()},
      {"loopBlockOnToolbox", highlight_loopBlockOnToolbox.Get()},
      {"conditionOnBlockOnToolbox", highlight_conditionOnBlockOnToolbox.Get()},
  };
  // A name that matches nothing falls out of the loop without a message, so a misspelt name in a
  // script shows only as a missing highlight.
  for (const auto& [name, highlight] : highlights)
    if (children == name) return SetShown(highlight, isShow);
}

// Nothing in this class makes the button interactable again, ResetTintabelIn included.
void Subpage_TintabelTutorial::SetPalleteButtonInActive() {
  if (DesignSystem::CustomButton* button = btn_pallete.Get()) button->SetInteractable(false);
}

void Subpage_TintabelTutorial::SetSkipButton(bool isShow) { SetShown(btn_skip.Get(), isShow); }

// Touches neither the layer roots, nor the speech text, nor the skip button; a caller ending the
// tutorial has to deal with those itself.
void Subpage_TintabelTutorial::ResetTintabelIn() {
  for (const engine::Ref<engine::Image>* image : {&img_backgroundIn, &img_foregroundIn, &img_palleteBackground,
                                                 &img_pointerColorBlockOnToolbox, &img_pointerPallete, &img_tintabelIn,
                                                 &img_tintabelSpeechBubbleIn})
    SetShown(image->Get(), false);
  for (const Object* highlight : {&highlight_toolbox, &highlight_pallete, &highlight_colorBlockOnToolbox,
                                  &highlight_colorBlockOnPallete, &highlight_playButton, &highlight_myCanvas,
                                  &highlight_speedButton, &highlight_resetButton, &highlight_loopBlockOnToolbox,
                                  &highlight_conditionOnBlockOnToolbox})
    SetShown(highlight->Get(), false);
}

// There is room for one pending action, so a second call before the switch has finished replaces
// the first action.
void Subpage_TintabelTutorial::ConvertTutorialOutToIn(Action setNextOrder) {
  pendingNext_ = std::move(setNextOrder);
  StartCoroutine(ConvertRoutine());
}

// Everything before the first wait puts the cover up, and the follow-up comes only after both
// waits. At 60 frames a second that is about 60 frames for the cover plus one more.
engine::Routine Subpage_TintabelTutorial::ConvertRoutine() {
  ShowOutGameTutorial(false);
  ShowInGameTutorial(true);
  SetShown(img_foregroundIn.Get(), true);
  SetShown(img_backgroundIn.Get(), false);
  // Skip stays hidden for as long as the cover is up, so the tutorial cannot be skipped from under
  // it.
  SetSkipButton(false);
  co_yield engine::WaitForSeconds(LAYER_SWITCH_SECONDS);
  SetShown(img_foregroundIn.Get(), false);
  SetShown(img_backgroundIn.Get(), true);
  SetSkipButton(true);
  // Gives the uncovered layer one frame of its own before the next step changes what it shows.
  co_yield engine::Routine::NextFrame{};
  // The action is moved into a local before it runs, because it may start another switch and so
  // write pendingNext_; run from the member, it would be overwritten while still executing.
  Action next = std::move(pendingNext_);
  if (next) next();
}

// The list's children that carry a block: the list also holds two fixed leading children, so its
// child count minus 1 would count one of them as a block and let an empty palette pass.
int Subpage_TintabelTutorial::GetBlockCountInPallete() const {
  // Without a list the answer is 0, the same as for an empty palette.
  engine::Transform* content = tf_content.Get();
  if (!content) return 0;
  int count = 0;
  // Looks at direct children only, so a loop block with a colour block inside it counts as 1. With
  // the two fixed children and one block, childCount is 3 and the result 1.
  for (int i = 0; i < content->childCount(); ++i)
    if (content->GetChild(i)->gameObject()->GetComponent<NewBlock>()) ++count;
  return count;
}

}  // namespace KIVO
