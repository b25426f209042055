// Reads a block program, the block editor's workspace XML, into the node tree that a run awaits, and
// offers the flat listing of each top-level block (type names and field texts, fixed-count repeats
// unrolled). The document is untrusted: no DTD, at most 1 MiB and 4,096 nested elements; a read that
// fails throws BlockReadError and leaves no earlier tree behind.
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "blocks/nodes/Node.h"
#include "blocks/nodes/NodeFactory.h"

namespace KIVO {

class BlockReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BlockReader {
 public:
  using BLOCK_TYPE = KIVO::BLOCK_TYPE;
  static constexpr size_t MAX_DOCUMENT_BYTES = 1024 * 1024;
  static constexpr int MAX_NESTING = 4096;
  // A flat listing longer than this (repeats unrolled inside repeats) fails instead of filling memory.
  static constexpr size_t MAX_LISTING = 1'000'000;

  void SetNodeFactory(NodeFactory* nodeFactory) { _nodeFactory = nodeFactory; }

  // The node tree of the document; Blocks is left empty. Needs a factory with an environment.
  void XmlToStringArray(std::string_view xmlCode);
  // Reads the element children of parent's element into parent; returns parent's children.
  std::vector<std::shared_ptr<Node>>& FindChildNode(Node& parent);
  static void AddNodes(Node& parent, const std::vector<std::shared_ptr<Node>>& nodesTobeAdded);

  // The same tree, then the flat listing of each of the root's children.
  void XmlToStringArrayForAcrylicMoodLamp(std::string_view xmlCode);
  // A simpler tree without the factory (inputs inlined), then its flat listing.
  void XmlToStringArrayForHamburger(std::string_view xmlCode);
  std::vector<std::shared_ptr<Node>>& FindChildNodeForHamburger(Node& parent);
  // Appends the listing of root to Blocks[key] (a key met again gets the listing appended).
  void SerializeBlock(const Node& root, const std::string& key);

  const std::shared_ptr<Node>& RootNode() const { return rootNode_; }
  void SetRootNode(std::shared_ptr<Node> root) { rootNode_ = std::move(root); }
  const std::map<std::string, std::vector<std::string>>& Blocks() const { return blocks_; }
  void SetBlocks(std::map<std::string, std::vector<std::string>> blocks) { blocks_ = std::move(blocks); }

  // The element's name as compared: its expanded name with the XHTML namespace deleted.
  std::string ComparedName(const pugi::xml_node& element) const;
  // All text inside the element, in document order.
  static std::string TextOf(const pugi::xml_node& element);

 private:
  std::shared_ptr<const pugi::xml_document> Parse(std::string_view xmlCode);
  void Forget();
  void ListChildrenOfRoot();
  struct Open;
  void ReadChildren(Node& parent, bool hamburger);
  std::optional<Open> Enter(Node& current, const pugi::xml_node& element);
  std::optional<Open> EnterForHamburger(Node& current, const pugi::xml_node& element);
  static Open Through(const pugi::xml_node& element, Node& target);
  static Open Into(Node& current, std::shared_ptr<Node> node, const pugi::xml_node& element, std::string name,
                   std::string value);
  static std::optional<std::string> TypeOf(const pugi::xml_node& element);
  void Close(Open& done);
  // An element's namespace declarations are in scope while its contents are read.
  std::vector<std::string> Declare(const pugi::xml_node& element);
  void Undeclare(const std::vector<std::string>& declared);
  std::string UriOf(const std::string& prefix) const;

  NodeFactory* _nodeFactory = nullptr;
  std::shared_ptr<Node> rootNode_;
  std::map<std::string, std::vector<std::string>> blocks_;
  size_t listed_ = 0;
  // Prefix ("" the default) to the URIs declared for it by the elements being read, innermost last.
  std::unordered_map<std::string, std::vector<std::string>> namespaces_;
};

}  // namespace KIVO
