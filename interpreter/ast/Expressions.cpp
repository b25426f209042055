/*
 * Prints expression nodes as C-like text, works out the heights of those nodes whose constructors
 * are here, and gives operator nodes the shared string for their operator. Printing is recursive:
 * a node writes its own punctuation and hands each child to PrintOf, so all text goes to one
 * Printer in source order. A height is one more than that of the tallest child, so children must
 * be built before their parent. Operator nodes hold references, so the strings behind
 * InternedOperator have to outlive every node.
 */
#include "interpreter/ast/Expressions.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <stdexcept>

#include "interpreter/ast/Statements.h"

namespace CppInterpreter {

namespace {

// Puts the separator before each element but the first, so an empty list prints nothing. A null
// element prints nothing itself but still gets its separator.
template <typename List>
void PrintJoined(const List& nodes, std::u16string_view separator, Printer& out) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) out += separator;
    PrintOf(nodes[i].get(), out);
  }
}

// The operators the parser makes nodes of, each one string for the whole run.
// One static object, so that a lookup tests one initialisation guard, not one per string.
struct KnownOperators {
  const std::u16string PLUS = u"+", MINUS = u"-", TIMES = u"*", DIVIDE = u"/", REMAINDER = u"%", LESS = u"<",
                       GREATER = u">", EQUALS = u"==", NOT_EQUALS = u"!=", AND = u"&&", OR = u"||", DOT = u".",
                       BANG = u"!", INCREMENT = u"++", DECREMENT = u"--", ASSIGN = u"=", PLUS_ASSIGN = u"+=",
                       MINUS_ASSIGN = u"-=", TIMES_ASSIGN = u"*=", DIVIDE_ASSIGN = u"/=";
};

// Chooses by length first, then by character, and returns null for text that is not in the table.
// For "+=" the length is 2 and the second character is '=', so the '+' case gives PLUS_ASSIGN.
const std::u16string* KnownOperator(std::u16string_view text) {
  static const KnownOperators known;
  // These names bind by position, not by name: the list must follow the member order of
  // KnownOperators exactly, or an operator would silently get another's string.
  const auto& [PLUS, MINUS, TIMES, DIVIDE, REMAINDER, LESS, GREATER, EQUALS, NOT_EQUALS, AND, OR, DOT, BANG, INCREMENT,
               DECREMENT, ASSIGN, PLUS_ASSIGN, MINUS_ASSIGN, TIMES_ASSIGN, DIVIDE_ASSIGN] = known;
  if (text.size() == 1) {
    switch (text[0]) {
      case u'+': return &PLUS;
      case u'-': return &MINUS;
      case u'*': return &TIMES;
      case u'/': return &DIVIDE;
      case u'%': return &REMAINDER;
      case u'<': return &LESS;
      case u'>': return &GREATER;
      case u'.': return &DOT;
      case u'!': return &BANG;
      case u'=': return &ASSIGN;
      default: return nullptr;
    }
  }
  // Empty and longer texts leave here, so reading text[0] and text[1] below stays in range.
  if (text.size() != 2) return nullptr;
  // A pair ending in '=' that has no case here, such as "<=", returns null and is interned by the
  // caller's set instead.
  if (text[1] == u'=') {
    switch (text[0]) {
      case u'=': return &EQUALS;
      case u'!': return &NOT_EQUALS;
      case u'+': return &PLUS_ASSIGN;
      case u'-': return &MINUS_ASSIGN;
      case u'*': return &TIMES_ASSIGN;
      case u'/': return &DIVIDE_ASSIGN;
      default: return nullptr;
    }
  }
  if (text == u"&&") return &AND;
  if (text == u"||") return &OR;
  if (text == u"++") return &INCREMENT;
  if (text == u"--") return &DECREMENT;
  return nullptr;
}

}  // namespace

// Equal texts give a reference to the same string on every call. Table operators return before the
// mutex is touched, so only other texts pay for locking.
const std::u16string& InternedOperator(std::u16string_view text) {
  if (const std::u16string* known = KnownOperator(text)) return *known;
  // Any other text (a node made by hand): kept once, as the set never shrinks.
  static std::mutex lock;
  // A set keeps its elements in place when it grows, so references handed out earlier stay valid;
  // a vector would move them. The std::less<> comparison lets find take the view without building
  // a string.
  static std::set<std::u16string, std::less<>> others;
  // Held over both the lookup and the insertion, so two threads cannot change the set at once.
  std::lock_guard<std::mutex> guard(lock);
  auto found = others.find(text);
  if (found == others.end()) found = others.emplace(text).first;
  return *found;
}

// The parentheses keep the grouping visible: a minus applied to -a prints as (-(-a)).
void PrefixExpression::Print(Printer& out) const {
  out += u'(';
  out += op;
  PrintOf(right.get(), out);
  out += u')';
}

std::u16string InfixExpression::TokenLiteral() const {
  // Node::TokenLiteral dispatches here for an infix node, so its caller gets the exception; check
  // the kind before asking.
  throw std::logic_error("InfixExpression has no token literal");
}

// Nesting shows precedence without any table: a + b * c prints as (a + (b * c)). Member access
// takes the same path and prints as (a . b).
void InfixExpression::Print(Printer& out) const {
  out += u'(';
  PrintOf(left.get(), out);
  out += u' ';
  out += op;
  out += u' ';
  PrintOf(right.get(), out);
  out += u')';
}

std::u16string PostfixExpression::TokenLiteral() const {
  throw std::logic_error("PostfixExpression has no token literal");
}

void PostfixExpression::Print(Printer& out) const {
  out += u'(';
  PrintOf(left.get(), out);
  out += u' ';
  out += op;
  out += u')';
}

IfExpression::IfExpression(Token token, NodeList<ExpressionPtr> conditions, NodeList<BlockPtr> consequences)
    : Expression(KIND), token(token), conditions(std::move(conditions)), consequences(std::move(consequences)) {
  // The members are read through this-> because the parameters of the same name have already been
  // moved from.
  height_ = 1 + std::max(TallestOf(this->conditions), TallestOf(this->consequences));
}

void IfExpression::Print(Printer& out) const {
  for (size_t i = 0; i < conditions.size(); ++i) {
    out += i == 0 ? u"if(" : u"else if(";
    PrintOf(conditions[i].get(), out);
    out += u") {\n";
    // A condition without a matching block still prints its braces, with nothing between them.
    if (i < consequences.size()) PrintOf(consequences[i].get(), out);
    out += u"\n}";
  }
  // With one condition and two blocks, the loop prints the first block and this prints the second
  // as the else branch.
  if (consequences.size() > conditions.size()) {
    out += u"else {";
    PrintOf(consequences.back().get(), out);
    out += u"\n}";
  }
}

SwitchExpression::SwitchExpression(Token token, ExpressionPtr condition, NodeList<ExpressionPtr> cases,
                                   NodeList<BlockPtr> alternatives)
    : Expression(KIND),
      token(token),
      condition(std::move(condition)),
      cases(std::move(cases)),
      alternatives(std::move(alternatives)) {
  height_ = 1 + std::max({HeightOf(this->condition.get()), TallestOf(this->cases), TallestOf(this->alternatives)});
}

// Alternatives include the statements they fall through to, so a statement reached from two labels
// is printed under both.
void SwitchExpression::Print(Printer& out) const {
  out += u"switch(";
  PrintOf(condition.get(), out);
  out += u") {";
  for (size_t i = 0; i < cases.size(); ++i) {
    out += u"\ncase ";
    PrintOf(cases[i].get(), out);
    out += u":\n";
    if (i < alternatives.size()) PrintOf(alternatives[i].get(), out);
  }
  out += u"\n";
  if (alternatives.size() > cases.size()) {
    out += u"default :\n";
    PrintOf(alternatives.back().get(), out);
    out += u"\n";
  }
  out += u"}";
}

IterationExpression::IterationExpression(Token token, StatementPtr initStatement, ExpressionPtr condition,
                                         StatementPtr change, BlockPtr iterationBlockStatement)
    : Expression(KIND),
      token(token),
      initStatement(std::move(initStatement)),
      condition(std::move(condition)),
      change(std::move(change)),
      iterationBlockStatement(std::move(iterationBlockStatement)) {
  height_ = 1 + std::max({HeightOf(this->initStatement.get()), HeightOf(this->condition.get()),
                          HeightOf(this->change.get()), HeightOf(this->iterationBlockStatement.get())});
}

// Both loops print as "for": a while loop is a for loop with only a condition.
void IterationExpression::Print(Printer& out) const {
  // Absent parts leave only their separators: a while loop on x < 5 starts as "for; (x < 5); " and
  // its block follows.
  out += u"for";
  PrintOf(initStatement.get(), out);
  out += u"; ";
  PrintOf(condition.get(), out);
  out += u"; ";
  PrintOf(change.get(), out);
  PrintOf(iterationBlockStatement.get(), out);
}

FunctionLiteralExpression::FunctionLiteralExpression(Token token, NodeList<Parameter> parameters, BlockPtr body,
                                                     TokenType returnType)
    : Expression(KIND), token(token), parameters(std::move(parameters)), body(std::move(body)), returnType(returnType) {
  int32_t tallest = HeightOf(this->body.get());
  // TallestOf expects a list of pointers, and Parameter is a struct, so the names are measured by
  // hand.
  for (const auto& parameter : this->parameters) tallest = std::max(tallest, HeightOf(parameter.name.get()));
  height_ = 1 + tallest;
}

void FunctionLiteralExpression::Print(Printer& out) const {
  out += token.literal;
  out += u'(';
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) out += u", ";
    std::string_view type = ToString(parameters[i].type);
    out.AddAscii(type);
    out += u' ';
    PrintOf(parameters[i].name.get(), out);
  }
  out += u") ";
  PrintOf(body.get(), out);
}

BlockPtr FunctionLiteralExpression::SharedBody() const {
  // Must come before the owner is used: otherwise a missing body would yield a null pointer that
  // still keeps the tree alive.
  if (!body) return body;
  // The aliasing constructor points at the body but shares the owner's count. The owner is held
  // weakly, as a strong pointer inside the tree would keep the tree alive forever. If none was set
  // or it has expired, the body's own pointer is returned.
  if (std::shared_ptr<const void> owner = owner_.lock()) return BlockPtr(std::move(owner), body.get());
  return body;
}

// The callee prints like any expression, so a method call s.f(1) comes out as (s . f)(1).
void CallExpression::Print(Printer& out) const {
  PrintOf(function.get(), out);
  out += u'(';
  PrintJoined(arguments, u", ", out);
  out += u')';
}

void ArrayLiteral::Print(Printer& out) const {
  out += u'[';
  PrintJoined(elements, u", ", out);
  out += u']';
}

void IndexExpression::Print(Printer& out) const {
  out += u'(';
  PrintOf(left.get(), out);
  out += u'[';
  PrintOf(index.get(), out);
  out += u"])";
}

HashLiteral::HashLiteral(Token token, std::vector<std::pair<ExpressionPtr, ExpressionPtr>> pairs)
    : Expression(KIND), token(token), pairs(std::move(pairs)) {
  int32_t tallest = 0;
  // Keys and values both count towards the height, and either may be null.
  for (const auto& [key, value] : this->pairs) tallest = std::max({tallest, HeightOf(key.get()), HeightOf(value.get())});
  height_ = 1 + tallest;
}

void HashLiteral::Print(Printer& out) const {
  out += u'{';
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) out += u", ";
    PrintOf(pairs[i].first.get(), out);
    out += u':';
    PrintOf(pairs[i].second.get(), out);
  }
  out += u'}';
}

}  // namespace CppInterpreter
