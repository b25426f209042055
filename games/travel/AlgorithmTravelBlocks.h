// The command blocks of the algorithm travel game and their factory. A block takes its code and icon
// from the model when it is made; executing it moves, turns or acts through the model's character.
// The function block does nothing itself: the runner performs the call.
#pragma once

#include <memory>

#include "app/util/GameEnum.h"
#include "platform/assets/AssetTypes.h"

namespace KIVO {

class AlgorithmTravelModel;

class AlgorithmTravelBlock {
 public:
  virtual ~AlgorithmTravelBlock() = default;

  virtual GameEnum::CODE Code() const { return code_; }
  virtual void SetCode(GameEnum::CODE code) { code_ = code; }
  virtual std::shared_ptr<engine::Sprite> CodeSprite() const { return codeSprite_; }
  virtual void SetCodeSprite(std::shared_ptr<engine::Sprite> sprite) { codeSprite_ = std::move(sprite); }
  virtual void Execute() = 0;

 protected:
  // The code, and the icon the model holds for it at this moment.
  AlgorithmTravelBlock(AlgorithmTravelModel* model, GameEnum::CODE code);

  AlgorithmTravelModel* algorithmTravelModel;  // the model owns its blocks

 private:
  GameEnum::CODE code_ = GameEnum::CODE::FUNCTION;
  std::shared_ptr<engine::Sprite> codeSprite_;
};

class AlgorithmTravelFowardBlock final : public AlgorithmTravelBlock {
 public:
  explicit AlgorithmTravelFowardBlock(AlgorithmTravelModel* model);
  void Execute() override { Foward(); }
  void Foward();
};

class AlgorithmTravelRightBlock final : public AlgorithmTravelBlock {
 public:
  explicit AlgorithmTravelRightBlock(AlgorithmTravelModel* model);
  void Execute() override { TurnRight(); }
  void TurnRight();
};

class AlgorithmTravelLeftBlock final : public AlgorithmTravelBlock {
 public:
  explicit AlgorithmTravelLeftBlock(AlgorithmTravelModel* model);
  void Execute() override { TurnLeft(); }
  void TurnLeft();
};

class AlgorithmTravelJumpBlock final : public AlgorithmTravelBlock {
 public:
  explicit AlgorithmTravelJumpBlock(AlgorithmTravelModel* model);
  void Execute() override { Jump(); }
  void Jump();
};

class AlgorithmTravelInteractionBlock final : public AlgorithmTravelBlock {
 public:
  explicit AlgorithmTravelInteractionBlock(AlgorithmTravelModel* model);
  void Execute() override { Interaction(); }
  void Interaction();
};

class AlgorithmTravelFunctionBlock final : public AlgorithmTravelBlock {
 public:
  explicit AlgorithmTravelFunctionBlock(AlgorithmTravelModel* model);
  void Execute() override {}
};

class AlgorithmTravelBlockFactory {
 public:
  explicit AlgorithmTravelBlockFactory(AlgorithmTravelModel* model) : algorithmTravelModel(model) {}
  // A code outside FORWARD to INTERACTION gives a function block.
  std::unique_ptr<AlgorithmTravelBlock> CreateBlock(GameEnum::CODE code) const;

 private:
  AlgorithmTravelModel* algorithmTravelModel;
};

}  // namespace KIVO
