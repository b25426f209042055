// The memory of a parsed tree: nodes placed one after another in large blocks, freed all at once.
// A parsed tree is one arena; the pointers between its nodes are shared pointers that own nothing
// (a node costs no count block and no allocation of its own), and the pointers the parser hands out
// (the program's statements, a function value's body) share the arena itself, so the whole tree and
// the text its tokens view live as long as any of them.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "interpreter/ast/Node.h"
#include "interpreter/ast/NodeList.h"

namespace CppInterpreter {

// Runs the destructor of the node's concrete kind.
void DestroyNode(Node* node);

class NodeArena {
 public:
  // keep: what the tree's tokens view (the sketch text), kept as long as the arena.
  explicit NodeArena(std::shared_ptr<const void> keep) : keep_(std::move(keep)) {}
  ~NodeArena();
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // A new node in the arena. Only kinds that hold memory of their own (strings, a weak pointer) are
  // destroyed with the arena; the rest hold views, pointers that own nothing and lists in the arena.
  template <typename T, typename... Args>
  T* New(Args&&... args) {
    T* node = new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    if constexpr (HoldsMemory(T::KIND)) {
      try {
        destroy_.push_back(node);
      } catch (...) {
        DestroyNode(node);
        throw;
      }
    }
    return node;
  }

  // A copy of items in the arena, for a node's list. The items are pointers that own nothing (or
  // hold such pointers): the arena never destroys them.
  template <typename T>
  NodeList<T> NewList(const T* items, size_t size) {
    if (size == 0) return NodeList<T>();
    T* list = static_cast<T*>(Allocate(sizeof(T) * size, alignof(T)));
    std::uninitialized_copy(items, items + size, list);
    return NodeList<T>::Borrowing(list, size);
  }

  // A list in the arena of pointers that own nothing to the given nodes (which lie in the arena).
  template <typename T>
  NodeList<std::shared_ptr<T>> NewPointerList(T* const* nodes, size_t size) {
    if (size == 0) return NodeList<std::shared_ptr<T>>();
    auto* list = static_cast<std::shared_ptr<T>*>(Allocate(sizeof(std::shared_ptr<T>) * size, alignof(std::shared_ptr<T>)));
    for (size_t i = 0; i < size; ++i) new (list + i) std::shared_ptr<T>(std::shared_ptr<T>(), nodes[i]);
    return NodeList<std::shared_ptr<T>>::Borrowing(list, size);
  }

  // Bytes of node storage in use, for the parse benchmark.
  size_t BytesInBlocks() const { return inBlocks_; }

 private:
  static constexpr bool HoldsMemory(NodeKind kind) {
    switch (kind) {
      case NodeKind::PROGRAM:
      case NodeKind::FUNCTION_LITERAL_EXPRESSION:  // what keeps the tree, by a weak pointer
      case NodeKind::HASH_LITERAL:
      case NodeKind::STRING_LITERAL: return true;
      default: return false;
    }
  }

  void* Allocate(size_t size, size_t alignment) {
    size_t offset = (used_ + alignment - 1) & ~(alignment - 1);
    if (blocks_.empty() || offset + size > blockSize_) {
      NewBlock(size);
      offset = 0;
    }
    used_ = offset + size;
    inBlocks_ += size;
    return blocks_.back().get() + offset;
  }
  void NewBlock(size_t atLeast);

  std::shared_ptr<const void> keep_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t blockSize_ = 0;
  size_t used_ = 0;
  size_t inBlocks_ = 0;
  std::vector<Node*> destroy_;
};

}  // namespace CppInterpreter
