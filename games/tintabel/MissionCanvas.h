// The mission canvas of the paint-by-code game: the target picture, which the game page draws from
// the level's map one code per step. View, controller and model of the sub-page.
#pragma once

#include "app/framework/Controller.h"
#include "app/framework/Model.h"
#include "games/tintabel/TintabelCanvas.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class SubPage_MissionCanvas : public TintabelCanvas {
 public:
  engine::Ref<engine::GameObject> imageCanvas;  // the cell container

  // Applies one code of the map; a tenth colour in a row opens the "overGrid" failure.
  void SetColor(int code);

  void Fields(engine::FieldVisitor& v) override {
    Frame::Fields(v);
    v.Field("imageCanvas", imageCanvas);
  }

 protected:
  engine::GameObject* CellContainer() const override { return imageCanvas.Get(); }
};

class Model_MissionCanvas : public Model {
 public:
  void Initialize() override {}
};

class Controller_MissionCanvas : public Controller {
 public:
  engine::Ref<SubPage_MissionCanvas> subPage_MissionCanvas;
  engine::Ref<Model_MissionCanvas> model_MissionCanvas;

  Frame* GetFrame() const override { return subPage_MissionCanvas.Get(); }
  void SetFrame(Frame* frame) override { subPage_MissionCanvas = dynamic_cast<SubPage_MissionCanvas*>(frame); }
  Model* GetModel() const override { return model_MissionCanvas.Get(); }
  void SetModel(Model* model) override { model_MissionCanvas = dynamic_cast<Model_MissionCanvas*>(model); }

  void Initialize() override {}
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}

  void SetColor(int code);
  void ResetColor();
  int GetCursor() const;
};

}  // namespace KIVO
