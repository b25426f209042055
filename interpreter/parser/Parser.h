// The sketch parser: a Pratt parser for expressions and a dispatch on the first token for
// statements and directives. It does not stop at the first error: it records the message, gives
// up the construct at hand and goes on with the next token. Control structures (if, switch, for,
// while) are expressions, so an if statement is an ExpressionStatement holding an IfExpression.
// A parser reads one text once.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/ast/Ast.h"
#include "interpreter/ast/NodeArena.h"
#include "interpreter/lexer/Lexer.h"
#include "interpreter/parser/LibraryLinker.h"
#include "interpreter/parser/ParseFailure.h"

namespace CppInterpreter {

// Binding strengths, weakest first: C's order for the operators the language has.
enum class PRECEDENCES {
  LOWEST = 0,
  LOGICAL_OR = 1,
  LOGICAL_AND = 2,
  EQUALS = 3,
  LESS_GREATER = 4,
  SUM = 5,
  PRODUCT = 6,
  PREFIX = 7,
  CALL = 8,
  INDEX = 9,
};

class Parser {
 public:
  // Deepest nesting of constructs, and greatest height of the tree (long operator chains grow it
  // without nesting), that a text may have. Deeper text abandons the parse, so that the parser,
  // printing and evaluation never run out of stack.
  static constexpr int32_t MAX_NESTING_DEPTH = 256;
  static constexpr int32_t MAX_TREE_HEIGHT = 1024;
  // Statement references a switch may hold across its alternatives (each alternative repeats the
  // statements after its label, so the count grows with labels times statements).
  static constexpr size_t MAX_SWITCH_REFERENCES = size_t{1} << 20;
  // Messages recorded at most; one more abandons the parse with "too many errors", so that a text of
  // garbage ends soon instead of recording millions.
  static constexpr size_t MAX_RECORDED_ERRORS = 1000;

  // The linker is borrowed for the parse; null means no library is known.
  Parser(Lexer lexer, LibraryLinker* linker);

  // The statements of the text. Throws ParseFailure for the faults that abandon the parse, and
  // passes on what the linker throws. The statements keep the whole tree (and the text its tokens
  // view) alive; the tree lives in one NodeArena.
  std::vector<StatementPtr> ParseProgram();
  // The recorded messages, in the order they were found.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  class DepthGuard;

  // A node in the tree's arena, by a pointer that owns nothing (see NodeArena.h).
  template <typename T, typename... Args>
  std::shared_ptr<T> Make(Args&&... args) {
    return std::shared_ptr<T>(std::shared_ptr<T>(), arena_->New<T>(std::forward<Args>(args)...));
  }

  // Token handling.
  void NextToken() {
    currentToken_ = peekToken_;
    peekToken_ = lexer_.NextToken();
  }
  bool ExpectPeek(TokenType type);
  bool IsPeekToken(TokenType type) const { return peekToken_.type == type; }
  bool IsCurrentToken(TokenType type) const { return currentToken_.type == type; }
  PRECEDENCES PeekPrecedence() const;
  PRECEDENCES CurPrecedence() const;
  // Records a message; past MAX_RECORDED_ERRORS it throws ParseFailure instead.
  void RecordError(std::string message);
  void PeekError(TokenType expected);
  void NoPrefixParseFnError(TokenType type);
  void CheckHeight(const Node* node) const {
    if (node && node->Height() > MAX_TREE_HEIGHT) TooHigh();
  }
  [[noreturn]] static void TooHigh();
  // A control structure ends its expression at its closing brace.
  ExpressionPtr ControlStructure(ExpressionPtr structure) const {
    CheckHeight(structure.get());
    return structure;
  }

  // Statements and directives.
  StatementPtr ParseStatement();
  StatementPtr ParseInitDataStatement();
  StatementPtr ParseCommaStatement();
  StatementPtr InitData(Token typeToken);
  StatementPtr ParseConstInitDataStatement();
  StatementPtr ParseAssignDataStatement();
  StatementPtr ParseReturnStatement();
  StatementPtr ParseBreakStatement();
  StatementPtr ParseExpressionStatement();
  StatementPtr ParseSharpStatement();
  StatementPtr ParseDefineStatement();
  StatementPtr ParseIncludeStatement();
  BlockPtr parseBlockStatement();
  ExpressionPtr ParseFunctionLiteralExpression(TokenType returnType);
  std::optional<NodeList<Parameter>> ParseFunctionParameters(const Token& functionName);

  // Expressions.
  ExpressionPtr ParseExpression(PRECEDENCES precedence);
  std::optional<NodeList<ExpressionPtr>> ParseExpressionList(TokenType end);
  ExpressionPtr ParseIdentifier();
  ExpressionPtr ParseIntegerLiteral();
  [[gnu::noinline]] ExpressionPtr ParseOtherIntegerLiteral();
  ExpressionPtr ParseRealNumberLiteral();
  ExpressionPtr ParseCharacterLiteral();
  ExpressionPtr ParseByteLiteral();
  ExpressionPtr ParseStringLiteral();
  ExpressionPtr ParsePrefixExpression();
  ExpressionPtr ParseBooleanExpression();
  ExpressionPtr ParseGroupedExpression();
  ExpressionPtr ParseIfExpression();
  ExpressionPtr ParseSwitchExpression();
  ExpressionPtr ParseForExpression();
  ExpressionPtr ParseWhileExpression();
  ExpressionPtr ParseArrayLiteral();
  ExpressionPtr ParseLbraceLiteral();
  ExpressionPtr ParsePgmReadWordNearExpression();
  ExpressionPtr ParseInfixExpression(ExpressionPtr left);
  ExpressionPtr ParsePostfixExpression(ExpressionPtr left);
  ExpressionPtr ParseCallExpression(ExpressionPtr function);
  ExpressionPtr ParseIndexExpression(ExpressionPtr left);

  Lexer lexer_;
  LibraryLinker* linker_;
  std::shared_ptr<NodeArena> arena_;
  Token currentToken_;
  Token peekToken_;
  Token tempDataTypeToken_;
  std::vector<std::string> errors_;
  int32_t depth_ = 0;
  // The statements of the blocks and the expressions of the lists being read, innermost last: each
  // list is copied out at its end into the arena at its exact size, so reading one allocates nothing.
  // The nodes lie in the arena, so the lists gather plain pointers to them.
  std::vector<Statement*> statementScratch_;
  std::vector<Expression*> expressionScratch_;
  std::vector<BlockStatement*> blockScratch_;
  std::vector<Parameter> parameterScratch_;  // a parameter list nests no other
  template <typename T>
  NodeList<std::shared_ptr<T>> TakeFrom(std::vector<T*>& scratch, size_t mark) {
    auto taken = arena_->NewPointerList(scratch.data() + mark, scratch.size() - mark);
    scratch.resize(mark);
    return taken;
  }
  NodeList<Parameter> TakeFrom(std::vector<Parameter>& scratch, size_t mark) {
    NodeList<Parameter> taken = arena_->NewList(scratch.data() + mark, scratch.size() - mark);
    scratch.resize(mark);
    return taken;
  }
};

// Counts one level of nesting for as long as a parse function runs.
class Parser::DepthGuard {
 public:
  explicit DepthGuard(Parser& parser) : parser_(parser) {
    if (++parser_.depth_ > MAX_NESTING_DEPTH) {
      --parser_.depth_;
      throw ParseFailure("the text nests deeper than " + std::to_string(MAX_NESTING_DEPTH) + " levels");
    }
  }
  ~DepthGuard() { --parser_.depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  Parser& parser_;
};

}  // namespace CppInterpreter
