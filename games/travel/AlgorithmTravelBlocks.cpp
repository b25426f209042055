/*
 * Turns command codes into blocks that act on the model's character. The factory picks the class
 * for a code, and the base constructor picks the icon. Each command looks the character up through
 * the model when it runs, so a block can be made before the character exists. Without a character,
 * walking, jumping and interacting play nothing, while the turns still change the direction held
 * by the model.
 */
#include "games/travel/AlgorithmTravelBlocks.h"

#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelPlayer.h"

namespace KIVO {

using CODE = GameEnum::CODE;

// The icon is chosen once, here: a later SetCode changes the code but leaves the icon as it was. A
// code outside the six cases leaves the icon null.
AlgorithmTravelBlock::AlgorithmTravelBlock(AlgorithmTravelModel* model, CODE code) : algorithmTravelModel(model), code_(code) {
  switch (code) {
    case CODE::FORWARD: codeSprite_ = model->FowardSprite; break;
    case CODE::RIGHT: codeSprite_ = model->RightSprite; break;
    case CODE::LEFT: codeSprite_ = model->LeftSprite; break;
    case CODE::JUMP: codeSprite_ = model->JumpSprite; break;
    case CODE::INTERACTION: codeSprite_ = model->InteractionSprite; break;
    case CODE::FUNCTION: codeSprite_ = model->FunctionSprite; break;
  }
}

AlgorithmTravelFowardBlock::AlgorithmTravelFowardBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model, CODE::FORWARD) {}

// A refused move returns the character's own cell, so the walk plays on the spot.
void AlgorithmTravelFowardBlock::Foward() {
  // The target cell is asked for before the character is looked up, so this call happens even when
  // there is no one to walk.
  const Position2D cell = algorithmTravelModel->GetNextPositionDataByDirection();
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->Walk(algorithmTravelModel->WorldPositionOf(cell));
}

AlgorithmTravelRightBlock::AlgorithmTravelRightBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model, CODE::RIGHT) {}

// With a character the turn is left to it. Only without one is the model's direction changed here,
// so the turn is not applied twice by this method.
void AlgorithmTravelRightBlock::TurnRight() {
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->TurnRight();
  else
    algorithmTravelModel->CurrentDirection = AlgorithmTravelModel::TurnedRight(algorithmTravelModel->CurrentDirection);
}

AlgorithmTravelLeftBlock::AlgorithmTravelLeftBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model, CODE::LEFT) {}

// Follows the same two paths as TurnRight, with the opposite turn.
void AlgorithmTravelLeftBlock::TurnLeft() {
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->TurnLeft();
  else
    algorithmTravelModel->CurrentDirection = AlgorithmTravelModel::TurnedLeft(algorithmTravelModel->CurrentDirection);
}

AlgorithmTravelJumpBlock::AlgorithmTravelJumpBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model, CODE::JUMP) {}

// Asks for its target cell exactly as Foward does; only the movement requested from the character
// differs.
void AlgorithmTravelJumpBlock::Jump() {
  const Position2D cell = algorithmTravelModel->GetNextPositionDataByDirection();
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get())
    player->Jump(algorithmTravelModel->WorldPositionOf(cell));
}

AlgorithmTravelInteractionBlock::AlgorithmTravelInteractionBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model, CODE::INTERACTION) {}

void AlgorithmTravelInteractionBlock::Interaction() {
  if (AlgorithmTravelPlayer* player = algorithmTravelModel->Player.Get()) player->Interaction();
}

// What counts is the code it reports: the runner compares it with CODE::FUNCTION to decide whether
// to enter the function area.
AlgorithmTravelFunctionBlock::AlgorithmTravelFunctionBlock(AlgorithmTravelModel* model) : AlgorithmTravelBlock(model, CODE::FUNCTION) {}

// The caller owns the returned block, but the block keeps the factory's raw model pointer, so the
// model must outlive it.
std::unique_ptr<AlgorithmTravelBlock> AlgorithmTravelBlockFactory::CreateBlock(CODE code) const {
  switch (code) {
    case CODE::FORWARD: return std::make_unique<AlgorithmTravelFowardBlock>(algorithmTravelModel);
    case CODE::RIGHT: return std::make_unique<AlgorithmTravelRightBlock>(algorithmTravelModel);
    case CODE::LEFT: return std::make_unique<AlgorithmTravelLeftBlock>(algorithmTravelModel);
    case CODE::JUMP: return std::make_unique<AlgorithmTravelJumpBlock>(algorithmTravelModel);
    case CODE::INTERACTION: return std::make_unique<AlgorithmTravelInteractionBlock>(algorithmTravelModel);
    // Serves FUNCTION as well as unknown codes. An unknown code is not kept: the block reports
    // FUNCTION afterwards.
    default: return std::make_unique<AlgorithmTravelFunctionBlock>(algorithmTravelModel);
  }
}

}  // namespace KIVO
