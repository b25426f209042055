// The player canvas of the paint-by-code game: painted by the code blocks, it records every code it
// receives (the run that the game page judges against the level's map). A tenth colour in a row
// stops the run through the game page's play action and opens the "overGrid" failure. View,
// controller and model of the sub-page.
#pragma once

#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Model.h"
#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/TintabelCanvas.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class SubPage_MyCanvas : public TintabelCanvas {
 public:
  engine::Ref<engine::GameObject> canvas;  // the cell container

  void SetColor(int code, Controller_TintabelGame* controller_TintabelGame);

  void Fields(engine::FieldVisitor& v) override {
    Frame::Fields(v);
    v.Field("canvas", canvas);
  }

 protected:
  engine::GameObject* CellContainer() const override { return canvas.Get(); }
};

class Model_MyCanvas : public Model {
 public:
  std::vector<int> myMapData;  // the codes received, in order

  void Initialize() override { myMapData.clear(); }
  const std::vector<int>& GetMyMap() const { return myMapData; }
  void SetMyMap(int code) { myMapData.push_back(code); }
  void ResetMyMap() { myMapData = {}; }
};

class Controller_MyCanvas : public Controller {
 public:
  engine::Ref<SubPage_MyCanvas> subPage_MyCanvas;
  engine::Ref<Model_MyCanvas> model_MyCanvas;

  Frame* GetFrame() const override { return subPage_MyCanvas.Get(); }
  void SetFrame(Frame* frame) override { subPage_MyCanvas = dynamic_cast<SubPage_MyCanvas*>(frame); }
  Model* GetModel() const override { return model_MyCanvas.Get(); }
  void SetModel(Model* model) override { model_MyCanvas = dynamic_cast<Model_MyCanvas*>(model); }

  void Initialize() override {}
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}

  // Paints the code and records it, also when the canvas ignores it.
  void SetColor(int code, Controller_TintabelGame* controller_TintabelGame);
  // Clears the picture and the record.
  void ResetColor();
  int GetCursor() const;
  std::vector<int> GetMyMap() const;
  bool GetIsGridOver() const;
};

}  // namespace KIVO
