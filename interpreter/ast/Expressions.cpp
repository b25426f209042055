#include "interpreter/ast/Expressions.h"

#include <algorithm>
#include <stdexcept>

#include "interpreter/ast/Statements.h"

namespace CppInterpreter {

namespace {

template <typename Ptr>
std::u16string Joined(const std::vector<Ptr>& nodes, std::u16string_view separator) {
  std::u16string text;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) text += separator;
    text += StringOf(nodes[i].get());
  }
  return text;
}

std::u16string Widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace

Identifier::Identifier(Token token, std::u16string value) : Identifier(std::move(token), std::move(value), false) {}

Identifier::Identifier(Token token, std::u16string value, bool isConst)
    : isConst(isConst), token(token.type, std::move(value)), value(this->token.literal) {}

BooleanExpression::BooleanExpression(Token token, bool value) : token(std::move(token)), value(value) {}

PrefixExpression::PrefixExpression(Token token, std::u16string op, ExpressionPtr right)
    : token(std::move(token)), op(std::move(op)), right(std::move(right)) {
  height_ = 1 + HeightOf(this->right.get());
}

std::u16string PrefixExpression::String() const { return u"(" + op + StringOf(right.get()) + u")"; }

InfixExpression::InfixExpression(Token token, ExpressionPtr left, std::u16string op, ExpressionPtr right)
    : token(std::move(token)), left(std::move(left)), op(std::move(op)), right(std::move(right)) {
  height_ = 1 + std::max(HeightOf(this->left.get()), HeightOf(this->right.get()));
}

std::u16string InfixExpression::TokenLiteral() const {
  throw std::logic_error("InfixExpression has no token literal");
}

std::u16string InfixExpression::String() const {
  return u"(" + StringOf(left.get()) + u" " + op + u" " + StringOf(right.get()) + u")";
}

PostfixExpression::PostfixExpression(Token token, ExpressionPtr left, std::u16string op)
    : token(std::move(token)), left(std::move(left)), op(std::move(op)) {
  height_ = 1 + HeightOf(this->left.get());
}

std::u16string PostfixExpression::TokenLiteral() const {
  throw std::logic_error("PostfixExpression has no token literal");
}

std::u16string PostfixExpression::String() const { return u"(" + StringOf(left.get()) + u" " + op + u")"; }

IfExpression::IfExpression(Token token, std::vector<ExpressionPtr> conditions, std::vector<BlockPtr> consequences)
    : token(std::move(token)), conditions(std::move(conditions)), consequences(std::move(consequences)) {
  height_ = 1 + std::max(TallestOf(this->conditions), TallestOf(this->consequences));
}

std::u16string IfExpression::String() const {
  std::u16string text;
  for (size_t i = 0; i < conditions.size(); ++i) {
    text += i == 0 ? u"if(" : u"else if(";
    text += StringOf(conditions[i].get()) + u") {\n";
    if (i < consequences.size()) text += StringOf(consequences[i].get());
    text += u"\n}";
  }
  if (consequences.size() > conditions.size()) text += u"else {" + StringOf(consequences.back().get()) + u"\n}";
  return text;
}

SwitchExpression::SwitchExpression(Token token, ExpressionPtr condition, std::vector<ExpressionPtr> cases,
                                   std::vector<BlockPtr> alternatives)
    : token(std::move(token)),
      condition(std::move(condition)),
      cases(std::move(cases)),
      alternatives(std::move(alternatives)) {
  height_ = 1 + std::max({HeightOf(this->condition.get()), TallestOf(this->cases), TallestOf(this->alternatives)});
}

std::u16string SwitchExpression::String() const {
  std::u16string text = u"switch(" + StringOf(condition.get()) + u") {";
  for (size_t i = 0; i < cases.size(); ++i) {
    text += u"\ncase " + StringOf(cases[i].get()) + u":\n";
    if (i < alternatives.size()) text += StringOf(alternatives[i].get());
  }
  text += u"\n";
  if (alternatives.size() > cases.size()) text += u"default :\n" + StringOf(alternatives.back().get()) + u"\n";
  return text + u"}";
}

IterationExpression::IterationExpression(Token token, StatementPtr initStatement, ExpressionPtr condition,
                                         StatementPtr change, BlockPtr iterationBlockStatement)
    : token(std::move(token)),
      initStatement(std::move(initStatement)),
      condition(std::move(condition)),
      change(std::move(change)),
      iterationBlockStatement(std::move(iterationBlockStatement)) {
  height_ = 1 + std::max({HeightOf(this->initStatement.get()), HeightOf(this->condition.get()),
                          HeightOf(this->change.get()), HeightOf(this->iterationBlockStatement.get())});
}

// Both loops print as "for": a while loop is a for loop with only a condition.
std::u16string IterationExpression::String() const {
  return u"for" + StringOf(initStatement.get()) + u"; " + StringOf(condition.get()) + u"; " +
         StringOf(change.get()) + StringOf(iterationBlockStatement.get());
}

FunctionLiteralExpression::FunctionLiteralExpression(Token token, std::vector<Parameter> parameters, BlockPtr body,
                                                     TokenType returnType)
    : token(std::move(token)), parameters(std::move(parameters)), body(std::move(body)), returnType(returnType) {
  int32_t tallest = HeightOf(this->body.get());
  for (const auto& parameter : this->parameters) tallest = std::max(tallest, HeightOf(parameter.name.get()));
  height_ = 1 + tallest;
}

std::u16string FunctionLiteralExpression::String() const {
  std::u16string text = token.literal + u"(";
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) text += u", ";
    text += Widened(ToString(parameters[i].type)) + u" " + StringOf(parameters[i].name.get());
  }
  return text + u") " + StringOf(body.get());
}

CallExpression::CallExpression(Token token, ExpressionPtr function, std::vector<ExpressionPtr> arguments)
    : token(std::move(token)), function(std::move(function)), arguments(std::move(arguments)) {
  height_ = 1 + std::max(HeightOf(this->function.get()), TallestOf(this->arguments));
}

std::u16string CallExpression::String() const {
  return StringOf(function.get()) + u"(" + Joined(arguments, u", ") + u")";
}

ArrayLiteral::ArrayLiteral(Token token, std::vector<ExpressionPtr> elements)
    : token(std::move(token)), elements(std::move(elements)) {
  height_ = 1 + TallestOf(this->elements);
}

std::u16string ArrayLiteral::String() const { return u"[" + Joined(elements, u", ") + u"]"; }

IndexExpression::IndexExpression(Token token, ExpressionPtr left, ExpressionPtr index)
    : token(std::move(token)), left(std::move(left)), index(std::move(index)) {
  height_ = 1 + std::max(HeightOf(this->left.get()), HeightOf(this->index.get()));
}

std::u16string IndexExpression::String() const {
  return u"(" + StringOf(left.get()) + u"[" + StringOf(index.get()) + u"])";
}

HashLiteral::HashLiteral(Token token, std::vector<std::pair<ExpressionPtr, ExpressionPtr>> pairs)
    : token(std::move(token)), pairs(std::move(pairs)) {
  int32_t tallest = 0;
  for (const auto& [key, value] : this->pairs) tallest = std::max({tallest, HeightOf(key.get()), HeightOf(value.get())});
  height_ = 1 + tallest;
}

std::u16string HashLiteral::String() const {
  std::u16string text = u"{";
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) text += u", ";
    text += StringOf(pairs[i].first.get()) + u":" + StringOf(pairs[i].second.get());
  }
  return text + u"}";
}

}  // namespace CppInterpreter
