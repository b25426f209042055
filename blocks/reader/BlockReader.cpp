// BlockReader: the document walk, the namespace rule and the flat listing.
#include "blocks/reader/BlockReader.h"

#include <optional>

#include "blocks/board/BlockText.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/nodes/control/ControlNodes.h"
#include "platform/core/log/Log.h"

namespace KIVO {

namespace {

// Turns workspace XML into a tree of nodes and, on request, into flat lists of texts. A read
// forgets the earlier tree, parses and checks the document, creates the root and lets ReadChildren
// walk the elements; Enter or EnterForHamburger decides whether an element becomes a node, passes
// its contents on or is dropped. Namespace declarations are pushed and popped in step with that
// walk, as ComparedName depends on those in scope. The listings then recurse over the finished
// tree, with listed_ bounding their length.
constexpr std::string_view XHTML = "{http://www.w3.org/1999/xhtml}";
constexpr std::string_view XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";

std::string_view LocalName(const pugi::xml_node& element) {
  std::string_view qualified = element.name();
  const size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The next node of a pre-order walk below top (none once the walk leaves it); depth follows the walk.
pugi::xml_node NextInside(pugi::xml_node node, const pugi::xml_node& top, int& depth) {
  if (node.first_child()) {
    ++depth;
    return node.first_child();
  }
  // Climbs out of finished elements. Without the stop at top, TextOf would go on into the
  // element's following siblings and add their text.
  while (node != top && !node.next_sibling()) {
    node = node.parent();
    --depth;
  }
  return node == top ? pugi::xml_node() : node.next_sibling();
}

// Nesting is counted without recursion, so an over-deep document cannot exhaust the stack here.
int DeepestNesting(const pugi::xml_document& document) {
  // depth is 0 for the document's own children, hence the + 1: a root holding one element gives 2.
  // Text and comments are walked but not counted.
  int deepest = 0, depth = 0;
  for (pugi::xml_node node = document.first_child(); node; node = NextInside(node, document, depth))
    if (node.type() == pugi::node_element && depth + 1 > deepest) deepest = depth + 1;
  return deepest;
}

std::shared_ptr<Node> Leaf(const pugi::xml_node& element, std::string text) {
  auto leaf = std::make_shared<Node>();
  leaf->name = "field";
  leaf->type = BLOCK_TYPE::VALUE;
  leaf->value = std::move(text);
  leaf->element = element;
  return leaf;
}

// Where a `next` puts the blocks that follow: beside the block that holds it.
Node& NextTarget(Node& current) { return current.parent ? *current.parent : current; }

}  // namespace

// The last URI in a list is the innermost declaration. A list can be empty, because Undeclare pops
// entries but keeps the key.
std::string BlockReader::UriOf(const std::string& prefix) const {
  if (prefix == "xml") return std::string(XML_NAMESPACE);
  auto found = namespaces_.find(prefix);
  return found == namespaces_.end() || found->second.empty() ? std::string() : found->second.back();
}

// With q bound to urn:q, q:block becomes {urn:q}block, while a block in the XHTML namespace or in
// none becomes plain block, the form Enter compares with. The element's own declarations must
// already be in namespaces_.
std::string BlockReader::ComparedName(const pugi::xml_node& element) const {
  std::string_view qualified = element.name();
  const size_t colon = qualified.find(':');
  const std::string prefix(colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon));
  const std::string uri = UriOf(prefix);
  if (!prefix.empty() && uri.empty()) return std::string(qualified);  // an unbound prefix matches nothing
  std::string expanded = uri.empty() ? std::string(LocalName(element)) : "{" + uri + "}" + std::string(LocalName(element));
  for (size_t at = expanded.find(XHTML); at != std::string::npos; at = expanded.find(XHTML, at))
    expanded.erase(at, XHTML.size());
  return expanded;
}

// Under the flags Parse uses, pugixml drops text made of white space alone, so a field holding
// just blanks gives an empty text here.
std::string BlockReader::TextOf(const pugi::xml_node& element) {
  std::string text;
  int depth = 0;
  for (pugi::xml_node node = element.first_child(); node; node = NextInside(node, element, depth))
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
  return text;
}

// Comes first in both kinds of read, so one that throws in Parse leaves neither tree nor listing.
// The environment's root is reached through the factory and stays as it is when none is set.
void BlockReader::Forget() {
  rootNode_.reset();
  blocks_ = {};
  listed_ = 0;
  if (_nodeFactory)
    if (OperatingEnvironment* environment = _nodeFactory->GetOperatingEnvironment()) environment->SetRoot(nullptr);
}

std::shared_ptr<const pugi::xml_document> BlockReader::Parse(std::string_view xmlCode) {
  if (xmlCode.size() > MAX_DOCUMENT_BYTES)
    throw BlockReadError("The block program is larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes");
  auto document = std::make_shared<pugi::xml_document>();
  // The document type is parsed only to be refused: no DTD, so no entity but the predefined ones.
  const pugi::xml_parse_result result = document->load_buffer(
      xmlCode.data(), xmlCode.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  // A text without a root element fails here too, so callers can take document_element() without a
  // test.
  if (!result)
    throw BlockReadError(std::string("The block program is not well-formed XML: ") + result.description() +
                         " at offset " + std::to_string(result.offset));
  for (const pugi::xml_node& node : document->children())
    if (node.type() == pugi::node_doctype) throw BlockReadError("The block program declares a document type");
  // Exactly 4,096 levels pass and 4,097 fail. SerializeBlock recurses once per tree level, so this
  // also bounds its depth.
  if (DeepestNesting(*document) > MAX_NESTING)
    throw BlockReadError("The block program nests deeper than " + std::to_string(MAX_NESTING) + " elements");
  return document;
}

void BlockReader::XmlToStringArray(std::string_view xmlCode) {
  Forget();
  if (!_nodeFactory) throw BlockReadError("The block reader has no node factory");
  std::shared_ptr<const pugi::xml_document> document = Parse(xmlCode);
  const pugi::xml_node top = document->document_element();
  // The top element's declarations are not undeclared after the walk, so those of the previous
  // read are dropped here.
  namespaces_.clear();
  Declare(top);
  std::shared_ptr<Node> root = _nodeFactory->CreateNode("root");
  root->name = ComparedName(top);
  root->value = "root";
  root->element = top;
  // Each node's element is a bare handle into the document, so the root keeps the document alive
  // for the tree.
  root->document = document;
  // Set before the children are read, because Enter compares its target with rootNode_ to
  // recognise the top level. Set later, every event block would be left out.
  rootNode_ = root;
  FindChildNode(*root);
  blocks_ = {};
}

std::vector<std::shared_ptr<Node>>& BlockReader::FindChildNode(Node& parent) {
  ReadChildren(parent, false);
  return parent.childs;
}

// The walk keeps its own stack of open elements, so a deep document cannot exhaust the native one.
struct BlockReader::Open {
  Node* into;                     // where the element's contents go
  pugi::xml_node next;            // the next child element to read
  std::unique_ptr<Node> holder;   // a temporary node, whose children then move to moveTo
  Node* moveTo = nullptr;
  std::vector<std::string> declared;  // namespace prefixes this element declared
};

void BlockReader::ReadChildren(Node& parent, bool hamburger) {
  std::vector<Open> open;
  open.push_back(Open{&parent, parent.element.first_child(), nullptr, nullptr, {}});
  while (!open.empty()) {
    Open& top = open.back();
    while (top.next && top.next.type() != pugi::node_element) top.next = top.next.next_sibling();
    if (!top.next) {
      Close(open.back());
      open.pop_back();
      continue;
    }
    const pugi::xml_node element = top.next;
    // Advanced now, because the push_back below may reallocate the vector and leave top dangling.
    top.next = element.next_sibling();
    // Comes before Enter, since an element may declare the very prefix its own name uses.
    std::vector<std::string> declared = Declare(element);
    std::optional<Open> inner = hamburger ? EnterForHamburger(*top.into, element) : Enter(*top.into, element);
    if (!inner) {
      Undeclare(declared);
      continue;
    }
    inner->declared = std::move(declared);
    open.push_back(std::move(*inner));
  }
}

void BlockReader::Close(Open& done) {
  // For A followed by B followed by C, B waits in the first next's holder and C in the second's.
  // The second closes first and puts C behind B, then the first moves both behind A, so the parent
  // gets A, B, C.
  if (done.holder) AddNodes(*done.moveTo, done.holder->childs);
  Undeclare(done.declared);
}

// A temporary node reading element's contents, moved afterwards to the end of target's children.
BlockReader::Open BlockReader::Through(const pugi::xml_node& element, Node& target) {
  // On the heap, so that into stays valid when the Open is moved and when the vector of open
  // elements grows.
  auto holder = std::make_unique<Node>();
  holder->element = element;
  Node* into = holder.get();
  return Open{into, element.first_child(), std::move(holder), &target, {}};
}

// The node takes the element's place among current's children, and the element's contents go into it.
BlockReader::Open BlockReader::Into(Node& current, std::shared_ptr<Node> node, const pugi::xml_node& element,
                                    std::string name, std::string value) {
  node->name = std::move(name);
  node->value = std::move(value);
  node->element = element;
  // Attached before its contents are read, because a next inside this element finds its target
  // through node->parent.
  AddNodes(current, {node});
  return Open{node.get(), element.first_child(), nullptr, nullptr, {}};
}

// A block's type; none (logged) for a block without one, which is left out like an unmapped type.
std::optional<std::string> BlockReader::TypeOf(const pugi::xml_node& element) {
  const pugi::xml_attribute type = element.attribute("type");
  if (!type) {
    engine::Log::Warning("A block without a type is left out of the program");
    return std::nullopt;
  }
  return std::string(type.value());
}

std::optional<BlockReader::Open> BlockReader::Enter(Node& current, const pugi::xml_node& element) {
  const std::string name = ComparedName(element);
  if (name == "block") {
    const std::optional<std::string> type = TypeOf(element);
    // An event block stands for a section of the root: anywhere but the top level it would become a
    // child of itself (or of its own section).
    if (type && NodeFactory::IsEvent(*type) && &current != rootNode_.get()) {
      engine::Log::Warning("Block \"" + *type + "\" inside another block is left out of the program");
      return std::nullopt;
    }
    std::shared_ptr<Node> node = type ? _nodeFactory->CreateNode(*type) : nullptr;
    // A next lies inside its block's element, so leaving out a block also drops the blocks that
    // follow it in the stack.
    if (!node) return std::nullopt;
    return Into(current, node, element, "block", *type);
  }
  if (name == "statement" || name == "value") {
    const std::string value = name == "statement" ? "substack" : "value";
    return Into(current, _nodeFactory->CreateNode(value), element, name, value);
  }
  if (name == "field" && !TextOf(element).empty()) {
    AddNodes(current, {Leaf(element, TextOf(element))});
    return std::nullopt;
  }
  if (name == "shadow" || name == "field") return Through(element, current);
  if (name == "next") return Through(element, NextTarget(current));
  return std::nullopt;
}

// Unlike Enter, this keeps a typed block as a plain node without asking the factory, and passes
// statement and value contents straight on. A repeat whose count comes first in the document thus
// has the count as its first child and the body blocks after it, the layout SerializeBlock
// unrolls.
std::optional<BlockReader::Open> BlockReader::EnterForHamburger(Node& current, const pugi::xml_node& element) {
  const std::string name = ComparedName(element);
  if (name == "block") {
    const std::optional<std::string> type = TypeOf(element);
    if (!type) return std::nullopt;
    return Into(current, std::make_shared<Node>(), element, std::string(LocalName(element)), *type);
  }
  if (name == "field" && !TextOf(element).empty()) {
    AddNodes(current, {Leaf(element, TextOf(element))});
    return std::nullopt;
  }
  if (name == "statement" || name == "value" || name == "shadow" || name == "field") return Through(element, current);
  if (name == "next") return Through(element, NextTarget(current));
  return std::nullopt;
}

std::vector<std::string> BlockReader::Declare(const pugi::xml_node& element) {
  std::vector<std::string> declared;
  for (const pugi::xml_attribute& attribute : element.attributes()) {
    std::string_view name = attribute.name();
    if (name != "xmlns" && name.substr(0, 6) != "xmlns:") continue;
    std::string prefix(name == "xmlns" ? std::string_view() : name.substr(6));
    // An empty URI is pushed too, so an empty xmlns hides an outer default namespace until this
    // element closes.
    namespaces_[prefix].push_back(attribute.value());
    declared.push_back(std::move(prefix));
  }
  return declared;
}

void BlockReader::Undeclare(const std::vector<std::string>& declared) {
  for (const std::string& prefix : declared) namespaces_[prefix].pop_back();
}

void BlockReader::AddNodes(Node& parent, const std::vector<std::shared_ptr<Node>>& nodesTobeAdded) {
  for (const std::shared_ptr<Node>& node : nodesTobeAdded) {
    // Also re-points nodes that come from a holder. The holder is destroyed once Close is done, so
    // the old parent pointer would dangle.
    node->parent = &parent;
    parent.childs.push_back(node);
  }
}

void BlockReader::XmlToStringArrayForAcrylicMoodLamp(std::string_view xmlCode) {
  XmlToStringArray(xmlCode);
  ListChildrenOfRoot();
}

void BlockReader::XmlToStringArrayForHamburger(std::string_view xmlCode) {
  Forget();
  std::shared_ptr<const pugi::xml_document> document = Parse(xmlCode);
  const pugi::xml_node top = document->document_element();
  namespaces_.clear();
  Declare(top);
  auto root = std::make_shared<Node>();
  root->name = std::string(LocalName(top));
  root->element = top;
  root->document = document;
  rootNode_ = root;
  FindChildNodeForHamburger(*root);
  ListChildrenOfRoot();
}

std::vector<std::shared_ptr<Node>>& BlockReader::FindChildNodeForHamburger(Node& parent) {
  ReadChildren(parent, true);
  return parent.childs;
}

void BlockReader::ListChildrenOfRoot() {
  blocks_ = {};
  // One count for the whole listing, so MAX_LISTING limits all top-level blocks together.
  listed_ = 0;
  for (const std::shared_ptr<Node>& child : rootNode_->childs) {
    blocks_[child->value];  // a key met again keeps its list and gets this listing appended
    SerializeBlock(*child, child->value);
  }
}

void BlockReader::SerializeBlock(const Node& root, const std::string& key) {
  if (++listed_ > MAX_LISTING)
    throw BlockReadError("The flat listing is longer than " + std::to_string(MAX_LISTING) + " entries");
  blocks_[key].push_back(root.value);
  if (root.value.find("repeat") == std::string::npos) {
    for (const std::shared_ptr<Node>& child : root.childs) SerializeBlock(*child, key);
    return;
  }
  // With the children 3, A, B the repeat's name is listed once, then A and B three times. In the
  // tree that keeps input nodes the first child's value is the word "value" and not a number, so
  // no pass runs.
  const int count = root.childs.empty() ? 0 : BlockText::ToInt(root.childs.front()->value);
  for (int pass = 0; pass < count; ++pass)
    for (size_t i = 1; i < root.childs.size(); ++i) SerializeBlock(*root.childs[i], key);
}

}  // namespace KIVO
