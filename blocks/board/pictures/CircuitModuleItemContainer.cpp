// The assembler: pairing, the steps, the picture states and the highlighting.
#include "blocks/board/pictures/CircuitModuleItemContainer.h"

#include <algorithm>

#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {

namespace {

// Steps a circuit through its assembly and, on a part tap, swaps the pictures for copies in which
// one part stands out. InitializeItemList must run first: it pairs buttons with pictures by index,
// and the click event, the highlight and the description all share that index. assemblyCount_
// moves between 0 and maxAssemblyCount_, and SetAssemblingCircuit turns it into picture states.
// InitializeCircuit makes the copies once, guarded by shouldInitializeCircuit;
// OnClickButtonBackground destroys them, brings the originals back and rearms the flag. Greying
// and fading touch the copies, so the originals keep their colours.
bool NameHas(const CircuitItem* item, std::string_view part) {
  return item->gameObject()->name.find(part) != std::string::npos;
}

// Returns the object's own fader, adding one at first use, so repeated highlighting reuses a
// single component.
engine::CanvasGroup* FaderOf(engine::GameObject* object) {
  auto* fader = object->GetComponent<engine::CanvasGroup>();
  return fader ? fader : object->AddComponent<engine::CanvasGroup>();
}

}  // namespace

void CircuitModuleItemContainer::Awake() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "PartsCreatorArea/ScrollRect_ModuleItems", scrollRect_circuitModule);
  if (engine::Transform* circuit = root->Find("CircuitArea/Circuit")) circuitContent = circuit;
  GameObjectExtension::LinkGameObject(root, "PartsCreatorArea", partsCreatorArea);
  GameObjectExtension::LinkGameObject(root, "CircuitButtons", circuitButtons);
  GameObjectExtension::LinkComponent(root, "CircuitArea/Image_Background", button_background);
  GameObjectExtension::LinkGameObject(root, "CircuitDescription", circuitDescription);
  GameObjectExtension::LinkComponent(root, "CircuitDescription/Text_Description", text_circuitDescription);
  if (engine::Transform* placard = root->Find("PartsCreatorArea/ScrollRect_ModuleItems/PlacardModuleItem"))
    placardModuleItem = placard;
  if (engine::GameObject* description = circuitDescription.Get()) description->SetActive(false);
  if (DragUponButton* background = button_background.Get()) {
    // The listener holds a reference rather than a raw pointer and looks it up at click time, so a
    // click after the container is gone does nothing.
    engine::Ref<CircuitModuleItemContainer> self(this);
    background->onClick.AddListener([self] {
      if (CircuitModuleItemContainer* container = self.Get()) container->OnClickButtonBackground();
    });
  }
}

void CircuitModuleItemContainer::InitializeItemList() {
  engine::Transform* content = circuitContent.Get();
  engine::ScrollRect* list = scrollRect_circuitModule.Get();
  engine::Transform* buttons = list && list->content ? list->content.Get() : nullptr;
  if (!content || content->childCount() == 0 || !buttons) {
    engine::Log::Warning("CircuitModuleItemContainer: the circuit or the part list is missing");
    return;
  }
  circuitObject = content->GetChild(0);
  engine::Transform* circuit = circuitObject.Get();
  // Both counts are taken before this method moves the placard into the list and before
  // InitializeBackgroundObject puts the background into the circuit; later, either would raise its
  // count by one.
  const int parts = buttons->childCount();
  const int pictures = circuit->childCount();
  if (parts != pictures)
    engine::Log::Warning("CircuitModuleItemContainer: " + std::to_string(parts) + " part buttons for " +
                         std::to_string(pictures) + " circuit pictures; pairing the first " +
                         std::to_string(std::min(parts, pictures)));
  // With 5 buttons and 4 pictures, 4 pairs are made and the fifth button gets no listeners.
  maxAssemblyCount_ = std::min(parts, pictures);

  // The placard, when it already sits in the list, is not a part button.
  std::vector<ModuleItem*> items;
  std::vector<CircuitItem*> circuitItems;
  for (int i = 0; i < maxAssemblyCount_; ++i) {
    items.push_back(buttons->GetChild(i)->GetComponent<ModuleItem>());
    circuitItems.push_back(circuit->GetChild(i)->GetComponent<CircuitItem>());
  }
  engine::Ref<CircuitModuleItemContainer> self(this);
  for (int i = 0; i < maxAssemblyCount_; ++i) {
    ModuleItem* item = items[static_cast<size_t>(i)];
    CircuitItem* picture = circuitItems[static_cast<size_t>(i)];
    if (!item || !picture) {
      engine::Log::Warning("CircuitModuleItemContainer: pair " + std::to_string(i) + " lacks its button or picture");
      // Pairing stops at the first broken pair and the limit drops to match: if pair 2 of 5 lacks
      // its picture, pairs 0 and 1 remain and the circuit completes at 2. Both lists then hold
      // maxAssemblyCount_ entries, which OnAssemblingSucceeded relies on when it indexes.
      maxAssemblyCount_ = i;
      break;
    }
    picture->Initialize();
    item->Initialize();
    item->OnAssemblingSucceeded.AddListener([self] {
      if (auto* c = self.Get()) c->OnAssemblingSucceeded();
    });
    item->OnAssemblingFailed.AddListener([self] {
      if (auto* c = self.Get()) c->OnAssemblingFailed();
    });
    item->OnModuleCreated.AddListener([self] {
      if (auto* c = self.Get()) c->OnModuleDrag.Invoke(false);
    });
    item->OnClickModuleItem.AddListener([self](int t) {
      auto* c = self.Get();
      if (!c) return;
      // The copies must exist before SetCircuitHighlight, which works on them alone. t is the
      // button's sibling index, the same number as its picture's index.
      c->InitializeCircuit();
      c->SetCircuitHighlight(t);
      c->SetCircuitDescription(t);
      c->SetModuleItemState(t);
      c->SetActiveButtonDelegate.Invoke(false);
    });
    moduleItemList.emplace_back(item);
    circuitItemList.emplace_back(picture);
  }
  if (engine::Transform* placard = placardModuleItem.Get()) {
    placard->SetParent(buttons, false);
    // Kept last, the placard leaves the part buttons at sibling indices from 0 upward, in step
    // with their pictures.
    placard->SetAsLastSibling();
  }
}

// Loads nothing itself: it raises the finish event and leaves the count and the pictures as they
// are.
void CircuitModuleItemContainer::LoadItemListData() { OnFinishAssemblingCircuit.Invoke(); }

void CircuitModuleItemContainer::SetAssemblingCircuit(int count) {
  for (int i = 0; i < static_cast<int>(circuitItemList.size()); ++i) {
    CircuitItem* picture = circuitItemList[static_cast<size_t>(i)].Get();
    if (!picture) continue;
    // count decides what shows, while assemblyCount_ marks the next part; the callers here pass
    // the two equal. At 2 of 4, pictures 0 and 1 are ASSEMBLED, 2 is NOT_ASSEMBLED and 3 is
    // INACTIVE, and SetCircuitItem hides the last two.
    picture->currentCircuitState = i < count               ? Enum::CIRCUIT_STATE::ASSEMBLED
                                   : i == assemblyCount_   ? Enum::CIRCUIT_STATE::NOT_ASSEMBLED
                                                           : Enum::CIRCUIT_STATE::INACTIVE;
    picture->SetCircuitItem();
  }
}

void CircuitModuleItemContainer::SetFowardOneStep() {
  if (assemblyCount_ < maxAssemblyCount_) {
    ++assemblyCount_;
    SetAssemblingCircuit(assemblyCount_);
  }
  if (assemblyCount_ == maxAssemblyCount_) {
    isAssembleComplete_ = true;
    // The background goes in before the copies, so that fresh copies become later siblings, which
    // is how OnClickButtonBackground finds them. In a circuit of 3 pictures the background takes
    // index 3 and the copies 4 to 6.
    InitializeBackgroundObject();
    InitializeCircuit();
    OnFinishAssemblingCircuit.Invoke();
  }
}

// At zero the count stays put, but the background is still hidden and the completion flag still
// cleared.
void CircuitModuleItemContainer::SetBackOneStep() {
  if (assemblyCount_ > 0) {
    --assemblyCount_;
    SetAssemblingCircuit(assemblyCount_);
  }
  if (DragUponButton* background = button_background.Get()) background->gameObject()->SetActive(false);
  isAssembleComplete_ = false;
}

void CircuitModuleItemContainer::SetAllModuleActive() {
  for (const auto& item : moduleItemList) {
    if (!item) continue;
    item->currentModuleState = Enum::MODULE_STATE::ACTIVE;
    item->SetModuleItem();
  }
}

// Turns the parent of the circuit, so pictures, copies and background move together; four calls
// bring it back to where it began.
void CircuitModuleItemContainer::RotateCircuit() {
  if (engine::Transform* circuit = circuitContent.Get()) circuit->Rotate(engine::Vector3{0, 0, 1}, -90);
}

// Drops the drag images and reapplies the states from the unchanged count, so an abandoned drag
// costs no progress.
void CircuitModuleItemContainer::ResetDraggingModule() {
  for (const auto& item : moduleItemList)
    if (item) item->DeleteDraggingImage();
  SetAssemblingCircuit(assemblyCount_);
}

void CircuitModuleItemContainer::OnAssemblingSucceeded() {
  // A success reported when the count is already full is ignored, which keeps the index below
  // inside the list.
  if (assemblyCount_ >= maxAssemblyCount_) return;
  ++assemblyCount_;
  SetAssemblingCircuit(assemblyCount_);
  // The count has already moved on, so the part just placed is one below it: going from 2 to 3
  // announces picture 2.
  if (CircuitItem* assembled = circuitItemList[static_cast<size_t>(assemblyCount_ - 1)].Get())
    OnAssembleParts.Invoke(assembled->gameObject()->name);
  if (assemblyCount_ == maxAssemblyCount_) OnFinishAssemblingCircuit.Invoke();
}

void CircuitModuleItemContainer::InitializeBackgroundObject() {
  DragUponButton* background = button_background.Get();
  engine::Transform* circuit = circuitObject.Get();
  if (!background || !circuit) return;
  background->gameObject()->SetActive(true);
  background->transform()->SetParent(circuit, false);
  background->transform()->SetAsLastSibling();
}

void CircuitModuleItemContainer::InitializeCircuit() {
  if (!shouldInitializeCircuit) return;
  engine::Transform* circuit = circuitObject.Get();
  if (!circuit) return;
  for (const auto& item : circuitItemList) {
    CircuitItem* picture = item.Get();
    if (!picture) continue;
    // The original is hidden whole rather than altered, and its copy takes its place at the same
    // scale.
    picture->gameObject()->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(picture->gameObject(), circuit);
    copy->transform()->SetLocalScale(picture->transform()->localScale());
    copy->transform()->SetAsLastSibling();
    // The copy comes from a picture that was just switched off, so it is switched on explicitly.
    copy->SetActive(true);
    auto* highlight = copy->GetComponent<CircuitItem>();
    highlight->Initialize();
    highlightCircuitItems.emplace_back(highlight);
  }
  shouldInitializeCircuit = false;
}

void CircuitModuleItemContainer::SetCircuitHighlight(int siblingIdx) {
  if (DragUponButton* background = button_background.Get()) background->gameObject()->SetActive(true);
  for (int i = 0; i < static_cast<int>(highlightCircuitItems.size()); ++i) {
    CircuitItem* copy = highlightCircuitItems[static_cast<size_t>(i)].Get();
    if (!copy) continue;
    engine::CanvasGroup* fader = FaderOf(copy->gameObject());
    // Names are matched by substring because the engine adds "(Clone)" to those of copies.
    const bool breadboard = NameHas(copy, "Breadboard");
    // Copies were appended in picture order, so i lines up with the tapped button's index.
    if (i == siblingIdx) {
      fader->alpha = 1;
      copy->SetActivePinInfo(true);
      copy->SetJumperWireColor(true);
      if (breadboard) copy->SetCanvasGroupInOption(1);
    } else if ((NameHas(copy, "Arduino") || breadboard || NameHas(copy, "RalloShield") ||
                NameHas(copy, "ZelvixShield")) &&
               siblingIdx != 0) {
      // With part 3 tapped, the boards stay at full opacity and only the breadboard's labels,
      // wires and option group are subdued. With part 0 tapped this branch is closed and they fade
      // like the rest.
      fader->alpha = 1;
      if (breadboard) {
        copy->SetActivePinInfo(false);
        copy->SetJumperWireColor(false);
        copy->SetCanvasGroupInOption(FADED_ALPHA);
      }
    } else {
      fader->alpha = FADED_ALPHA;
      copy->SetActivePinInfo(false);
      copy->SetJumperWireColor(false);
    }
  }
}

void CircuitModuleItemContainer::SetCircuitDescription(int siblingIdx) {
  engine::GameObject* box = circuitDescription.Get();
  if (!box) return;
  box->SetActive(true);
  // An index outside the list yields no picture and ends like an empty key: the box just shown is
  // hidden again.
  CircuitItem* picture = siblingIdx >= 0 && siblingIdx < static_cast<int>(circuitItemList.size())
                             ? circuitItemList[static_cast<size_t>(siblingIdx)].Get()
                             : nullptr;
  if (!picture || picture->circuitDescription.empty()) {
    box->SetActive(false);
    return;
  }
  if (Typography* text = text_circuitDescription.Get())
    text->text = UtilMethod::GetLocalizedText(picture->circuitDescription);
}

// Lights one button and dims the others; an index that matches none, such as -1, dims them all.
void CircuitModuleItemContainer::SetModuleItemState(int siblingIdx) {
  for (int i = 0; i < static_cast<int>(moduleItemList.size()); ++i) {
    ModuleItem* item = moduleItemList[static_cast<size_t>(i)].Get();
    if (!item) continue;
    item->currentModuleState = i == siblingIdx ? Enum::MODULE_STATE::ACTIVE : Enum::MODULE_STATE::INACTIVE;
    item->SetModuleItem();
  }
}

void CircuitModuleItemContainer::OnClickButtonBackground() {
  engine::Transform* circuit = circuitObject.Get();
  DragUponButton* background = button_background.Get();
  // Copies are collected first and destroyed afterwards, so the walk over siblings is not
  // disturbed by children leaving the circuit.
  std::vector<engine::GameObject*> copies;
  if (circuit && background && background->transform()->parent() == circuit)
    for (int i = background->transform()->GetSiblingIndex() + 1; i < circuit->childCount(); ++i)
      copies.push_back(circuit->GetChild(i)->gameObject());
  // Copies made by a part button tapped before completion sit before the background: they go too.
  for (const auto& copy : highlightCircuitItems)
    if (copy && std::find(copies.begin(), copies.end(), copy->gameObject()) == copies.end())
      copies.push_back(copy->gameObject());
  for (engine::GameObject* copy : copies) engine::Object::Destroy(copy);
  // Emptied so that the next set of copies starts at index 0 again and lines up with the buttons.
  highlightCircuitItems.clear();
  if (background) background->gameObject()->SetActive(false);
  if (engine::GameObject* box = circuitDescription.Get()) box->SetActive(false);
  shouldInitializeCircuit = true;
  // Only the picture objects are switched back on; what shows inside each still follows its
  // assembly state.
  for (const auto& item : circuitItemList)
    if (item) item->gameObject()->SetActive(true);
  SetActiveButtonDelegate.Invoke(true);
}

}  // namespace KIVO
