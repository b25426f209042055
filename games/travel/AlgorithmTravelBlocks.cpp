#include "games/travel/AlgorithmTravelBlocks.h"

#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelPlayer.h"

namespace KIVO {

using CODE = GameEnum::CODE;

AlgorithmTravelFowardBlock::AlgorithmTravelFowardBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model) {
  SetCode(CODE::FORWARD);
  SetCodeSprite(model->FowardSprite);
}

// A refused move returns the character's own cell, so the walk plays on the spot.
void AlgorithmTravelFowardBlock::Foward() {
  const Position2D cell = algorithmTravelModel->GetNextPositionDataByDirection();
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->Walk(algorithmTravelModel->WorldPositionOf(cell));
}

AlgorithmTravelRightBlock::AlgorithmTravelRightBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model) {
  SetCode(CODE::RIGHT);
  SetCodeSprite(model->RightSprite);
}

void AlgorithmTravelRightBlock::TurnRight() {
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->TurnRight();
  else
    algorithmTravelModel->CurrentDirection = AlgorithmTravelModel::TurnedRight(algorithmTravelModel->CurrentDirection);
}

AlgorithmTravelLeftBlock::AlgorithmTravelLeftBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model) {
  SetCode(CODE::LEFT);
  SetCodeSprite(model->LeftSprite);
}

void AlgorithmTravelLeftBlock::TurnLeft() {
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->TurnLeft();
  else
    algorithmTravelModel->CurrentDirection = AlgorithmTravelModel::TurnedLeft(algorithmTravelModel->CurrentDirection);
}

AlgorithmTravelJumpBlock::AlgorithmTravelJumpBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model) {
  SetCode(CODE::JUMP);
  SetCodeSprite(model->JumpSprite);
}

void AlgorithmTravelJumpBlock::Jump() {
  const Position2D cell = algorithmTravelModel->GetNextPositionDataByDirection();
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->Jump(algorithmTravelModel->WorldPositionOf(cell));
}

AlgorithmTravelInteractionBlock::AlgorithmTravelInteractionBlock(AlgorithmTravelModel* model)
    : AlgorithmTravelBlock(model) {
  SetCode(CODE::INTERACTION);
  SetCodeSprite(model->InteractionSprite);
}

void AlgorithmTravelInteractionBlock::Interaction() {
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get()) player->Interaction();
}

AlgorithmTravelFunctionBlock::AlgorithmTravelFunctionBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model) {
  SetCode(CODE::FUNCTION);
  SetCodeSprite(model->FunctionSprite);
}

std::unique_ptr<AlgorithmTravelBlock> AlgorithmTravelBlockFactory::CreateBlock(CODE code) const {
  switch (code) {
    case CODE::FORWARD: return std::make_unique<AlgorithmTravelFowardBlock>(algorithmTravelModel);
    case CODE::RIGHT: return std::make_unique<AlgorithmTravelRightBlock>(algorithmTravelModel);
    case CODE::LEFT: return std::make_unique<AlgorithmTravelLeftBlock>(algorithmTravelModel);
    case CODE::JUMP: return std::make_unique<AlgorithmTravelJumpBlock>(algorithmTravelModel);
    case CODE::INTERACTION: return std::make_unique<AlgorithmTravelInteractionBlock>(algorithmTravelModel);
    default: return std::make_unique<AlgorithmTravelFunctionBlock>(algorithmTravelModel);
  }
}

}  // namespace KIVO
