// The learner's recipe: the ingredient of every block among the children of the coding space's block
// list, in child order (the top block is the bottom bread). Children without a block component are
// skipped. Block is the placed block's component, which carries `ingredientType`.
#pragma once

#include <vector>

#include "games/hamburger/HamburgerIngredientType.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"

namespace KIVO {

template <class Block>
std::vector<Block*> GetBlocks(engine::Transform* blockList) {
  std::vector<Block*> blocks;
  if (!blockList) return blocks;
  for (int i = 0; i < blockList->childCount(); ++i)
    if (Block* block = blockList->GetChild(i)->gameObject()->template GetComponent<Block>()) blocks.push_back(block);
  return blocks;
}

template <class Block>
HamburgerRecipe GetRecipeFromBlock(engine::Transform* blockList) {
  HamburgerRecipe recipe;
  for (Block* block : GetBlocks<Block>(blockList)) recipe.push_back(block->ingredientType);
  return recipe;
}

}  // namespace KIVO
