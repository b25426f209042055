#include "interpreter/ast/NodeArena.h"

#include <algorithm>

namespace CppInterpreter {

namespace {

// A small sketch takes one small block; a large text grows the blocks up to a cap, so that the
// space left in the last one stays small beside the tree.
constexpr size_t FIRST_BLOCK = 2048;
constexpr size_t LARGEST_BLOCK = size_t{1} << 18;

}  // namespace

NodeArena::~NodeArena() {
  for (auto node = destroy_.rbegin(); node != destroy_.rend(); ++node) DestroyNode(*node);
}

void NodeArena::NewBlock(size_t atLeast) {
  size_t size = blocks_.empty() ? FIRST_BLOCK : std::min(blockSize_ * 2, LARGEST_BLOCK);
  size = std::max(size, atLeast);
  // std::byte[] from new is aligned for any node (operator new's alignment).
  blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
  blockSize_ = size;
  used_ = 0;
}

}  // namespace CppInterpreter
