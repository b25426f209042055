/*
 * Connects the template's widgets to the lesson: Fields binds them by name, Initialize attaches
 * the click handlers and looks up the components found under some of them, and the setters then
 * change what is on screen. The view keeps no step number; its caller decides which buttons lock,
 * what the guide says and which wiring rows appear. The setters test a widget before touching it,
 * so a template that lacks one loses just that part. The grey material arrives later from a
 * coroutine, and SetButtonTek works with whatever mat_gray holds at the time of the call.
 */
#include "circuits/lesson/page/Page_CircuitAssemble.h"

#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "circuits/lesson/page/TemplateCopies.h"
#include "circuits/lesson/page/WiringInfoRow.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/Layout.h"

namespace KIVO {
namespace {

// A null transform and a transform without a T both give an empty Ref, so one test by the caller
// covers both.
template <class T>
engine::Ref<T> ComponentOn(const engine::Ref<engine::Transform>& at) {
  return engine::Ref<T>(at ? at->GetComponent<T>() : nullptr);
}

void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void SetInteractable(const engine::Ref<DesignSystem::CustomButton>& button, bool on) {
  if (button) button->SetInteractable(on);
}

}  // namespace

void Page_CircuitAssemble::Fields(engine::FieldVisitor& v) {
  // This override replaces Frame's version, so the base fields have to be visited from here or
  // they would be left unbound.
  Frame::Fields(v);
  v.Field("wiring", wiring);
  v.Field("btn_back", btn_back);
  v.Field("btn_replay", btn_replay);
  v.Field("btn_allParts", btn_allParts);
  v.Field("btn_next", btn_next);
  v.Field("btn_prev", btn_prev);
  v.Field("btn_wiringPopup", btn_wiringPopup);
  v.Field("btn_tek", btn_tek);
  v.Field("btn_guide", btn_guide);
  v.Field("slider_progress", slider_progress);
  v.Field("tr_guide", tr_guide);
  v.Field("tr_guideText", tr_guideText);
  v.Field("tr_guideImage", tr_guideImage);
  v.Field("tr_wiringImage", tr_wiringImage);
  v.Field("tekGrayScale", tekGrayScale);
  v.Field("txt_ok", txt_ok);
  v.Field("go_infoRow", go_infoRow);
}

void Page_CircuitAssemble::Initialize() {
  // Each binding passes the address of the member, not its present value, so a handler that the
  // controller assigns later can still be reached.
  BindClick(btn_back.Get(), this, &Page_CircuitAssemble::OnClickBack);
  BindClick(btn_replay.Get(), this, &Page_CircuitAssemble::OnClickReplay);
  BindClick(btn_allParts.Get(), this, &Page_CircuitAssemble::OnClickAllParts);
  BindClick(btn_next.Get(), this, &Page_CircuitAssemble::OnClickNext);
  BindClick(btn_prev.Get(), this, &Page_CircuitAssemble::OnClickPrev);
  BindClick(btn_guide.Get(), this, &Page_CircuitAssemble::OnClickCheck);
  BindClick(btn_wiringPopup.Get(), this, &Page_CircuitAssemble::OnClickWiringPopup);
  BindClick(btn_tek.Get(), this, &Page_CircuitAssemble::OnClickTek);
  // These lookups start from transforms that Fields binds, so the template must have been read
  // before Initialize runs.
  image_guide = ComponentOn<engine::Image>(tr_guideImage);
  image_wiring = ComponentOn<engine::Image>(tr_wiringImage);
  slider_steps = ComponentOn<engine::Slider>(slider_progress);
  text_guide = ComponentOn<Typography>(tr_guideText);
  LoadGrayMaterial();
}

void Page_CircuitAssemble::LoadGrayMaterial() {
  engine::Ref<Page_CircuitAssemble> self(this);
  // The lambda captures nothing and takes the page as a parameter. A coroutine copies its
  // parameters into its own frame, while captures would live in the temporary lambda and be gone
  // after the first suspension.
  [](engine::Ref<Page_CircuitAssemble> page) -> engine::Task<> {
    engine::Task<std::shared_ptr<engine::Material>> load =
        ResourceManager::Instance()->LoadAssetAsync<engine::Material>(GRAY_MATERIAL);
    std::shared_ptr<engine::Material> material = co_await load;
    // The page can be destroyed while the load is pending; the Ref then tests false and the
    // material is dropped.
    if (page) page->mat_gray = std::move(material);
  }(self).Forget();
}

// The two one-sided states only switch buttons off. After INACTIVE_BOTH, for example,
// INACTIVE_NEXT leaves previous off, so ACTIVE_BOTH has to come first when previous should work.
void Page_CircuitAssemble::DisableNextPrevButton(ButtonStatus status) {
  switch (status) {
    case ButtonStatus::INACTIVE_BOTH:
      SetInteractable(btn_replay, false);
      SetInteractable(btn_prev, false);
      SetInteractable(btn_next, false);
      break;
    case ButtonStatus::INACTIVE_NEXT:
      SetInteractable(btn_replay, false);
      SetInteractable(btn_next, false);
      break;
    case ButtonStatus::INACTIVE_PREV:
      SetInteractable(btn_replay, false);
      SetInteractable(btn_prev, false);
      break;
    case ButtonStatus::ACTIVE_BOTH:
      SetInteractable(btn_replay, true);
      SetInteractable(btn_prev, true);
      SetInteractable(btn_next, true);
      break;
  }
}

void Page_CircuitAssemble::SetGuideStatus(bool shown) { SetShown(tr_guide ? tr_guide->gameObject() : nullptr, shown); }

void Page_CircuitAssemble::SetGuide(const std::string& textKey, std::shared_ptr<engine::Sprite> picture,
                                    const std::string& buttonKey) {
  if (text_guide) text_guide->text = UtilMethod::GetLocalizedText(textKey);
  if (txt_ok) txt_ok->text = UtilMethod::GetLocalizedText(buttonKey);
  if (!tr_guideImage) return;
  // Hiding the object keeps the picture of an earlier step from staying on screen when this step
  // has none.
  tr_guideImage->gameObject()->SetActive(picture != nullptr);
  if (!picture) return;
  if (image_guide) image_guide->sprite = picture;
  // A picture of 480 by 270 sets exactly those minimums, so the layout cannot squeeze it below its
  // own size.
  if (auto* layout = tr_guideImage->GetComponent<engine::LayoutElement>()) {
    layout->minWidth = picture->rect.width;  // the picture's own pixel size
    layout->minHeight = picture->rect.height;
  }
}

void Page_CircuitAssemble::SetWiring(const std::vector<LearningCourse::Common::WiringInfo>& infos, bool shown) {
  if (shown && tr_wiringImage) {
    // The old rows must go before the new ones are added, or the table would grow with each visit.
    DestroyCopies(Rows());
    const size_t n = infos.size();
    for (size_t k = 0; k < n && go_infoRow; ++k) {
      engine::GameObject* copy = engine::Instantiate(go_infoRow.Get(), tr_wiringImage.Get());
      // A copy takes over the template row's active state, and Rows skips inactive children, so it
      // is switched on explicitly.
      copy->SetActive(true);
      auto* row = copy->GetComponent<WiringInfoRow>();
      if (!row) continue;
      // A code that does not parse shows white.
      engine::Color wire = engine::Color::white, port = engine::Color::white;
      // White is assigned again on failure, whatever the failed parse left in the variable.
      if (!engine::Color::TryParseHtml(infos[k].wireColorHexCode, wire)) wire = engine::Color::white;
      if (!engine::Color::TryParseHtml(infos[k].portColorHexCode, port)) port = engine::Color::white;
      row->SetInfoText(infos[k]);
      row->SetInfoColor(wire, port);
      // With three rows, k = 0 gives first 30 and last 0, so the wire cell gets {30, 0, 0, 0} and
      // the port cell {0, 30, 0, 0}; k = 2 gives {0, 0, 0, 30} and {0, 0, 30, 0}. A single row is
      // first and last at once and rounds both ends.
      const float first = k == 0 ? ROW_RADIUS : 0, last = k + 1 == n ? ROW_RADIUS : 0;
      row->SetRadius({first, 0, 0, last}, {0, first, last, 0});
    }
  }
  // Empty infos with shown true clear the table and still show the panel.
  SetWiringPopup(shown);
}

// The children are searched on each call, so pointers from an earlier call must not be used after
// SetWiring has rebuilt the table.
std::vector<WiringInfoRow*> Page_CircuitAssemble::Rows() const {
  return CopiesUnder<WiringInfoRow>(tr_wiringImage.Get(), go_infoRow.Get());
}

void Page_CircuitAssemble::SetWiringPopup(bool shown) { SetShown(wiring.Get(), shown); }

bool Page_CircuitAssemble::IsWiringShown() const { return wiring && wiring->activeSelf(); }

// The two flags are independent: a guided step without wiring shows the button coloured but not
// pressable.
void Page_CircuitAssemble::SetButtonTek(bool interactable, bool coloured) {
  SetInteractable(btn_tek, interactable);
  if (!tekGrayScale) return;
  if (coloured)
    tekGrayScale->UnApplyToImageGrayScale();
  else
    tekGrayScale->ApplyToImageGrayScale(mat_gray);
}

void Page_CircuitAssemble::HideButtonAllParts() { SetShown(btn_allParts ? btn_allParts->gameObject() : nullptr, false); }

void Page_CircuitAssemble::SetProgress(int value) {
  // Moving the bar from code this way does not raise the slider's change event.
  if (slider_steps) slider_steps->SetValueWithoutNotify(static_cast<float>(value));
}

}  // namespace KIVO
