// The statement, directive and control-structure rules of the parser. Every statement rule leaves
// the current token on the last token of its statement, usually the ";" or the closing "}".
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"

namespace CppInterpreter {

namespace {

bool IsTypeWord(TokenType type) {
  auto number = static_cast<int32_t>(type);
  return (number >= static_cast<int32_t>(TokenType::SHORT) && number <= static_cast<int32_t>(TokenType::CLASS)) ||
         type == TokenType::BYTE;
}

}  // namespace

// program: { statement }
std::vector<StatementPtr> Parser::ParseProgram() {
  std::vector<StatementPtr> statements;
  while (!IsCurrentToken(TokenType::EOF_)) {
    // Each statement handed out shares the tree's arena.
    if (StatementPtr statement = ParseStatement()) statements.push_back(StatementPtr(arena_, statement.get()));
    NextToken();
  }
  return statements;
}

StatementPtr Parser::ParseStatement() {
  DepthGuard guard(*this);
  TokenType type = currentToken_.type;
  if (IsTypeWord(type)) return ParseInitDataStatement();
  switch (type) {
    case TokenType::COMMA: return ParseCommaStatement();
    case TokenType::SHARP: return ParseSharpStatement();
    case TokenType::CONST: return ParseConstInitDataStatement();
    case TokenType::RETURN: return ParseReturnStatement();
    case TokenType::BREAK: return ParseBreakStatement();
    case TokenType::IDENT:
      if (IsPeekToken(TokenType::ASSIGN)) return ParseAssignDataStatement();
      return ParseExpressionStatement();
    default: return ParseExpressionStatement();
  }
}

StatementPtr Parser::ParseInitDataStatement() { return InitData(currentToken_); }

// A declaration continued after a comma takes the type of the last declaration.
StatementPtr Parser::ParseCommaStatement() { return InitData(tempDataTypeToken_); }

// declaration: type name { "[" [ size ] "]" } [ PROGMEM ]
//              [ "=" expression | "(" arguments ")" | "(" parameters ")" block ] [ ";" ]
// A size must begin with a number literal; anything else leaves the declaration out.
StatementPtr Parser::InitData(Token typeToken) {
  if (!ExpectPeek(TokenType::IDENT)) return nullptr;
  auto name = Make<Identifier>(currentToken_, currentToken_.literal, false);
  int32_t dimension = 0;
  const size_t sizesMark = expressionScratch_.size();
  while (IsPeekToken(TokenType::LBRACKET)) {
    NextToken();
    ++dimension;
    ExpressionPtr size;
    NextToken();
    if (IsCurrentToken(TokenType::INTEGER)) {
      size = ParseExpression(PRECEDENCES::LOWEST);
      NextToken();
    }
    expressionScratch_.push_back(size.get());
    if (!IsCurrentToken(TokenType::RBRACKET)) {
      expressionScratch_.resize(sizesMark);
      return nullptr;
    }
  }
  NodeList<ExpressionPtr> sizes = TakeFrom(expressionScratch_, sizesMark);
  if (IsPeekToken(TokenType::PROGMEM)) NextToken();
  ExpressionPtr value;
  if (IsPeekToken(TokenType::ASSIGN)) {
    NextToken();
    NextToken();
    value = ParseExpression(PRECEDENCES::LOWEST);
  } else if (IsPeekToken(TokenType::LPAREN)) {
    if (typeToken.type == TokenType::CLASS) {
      // An object with constructor arguments: the value is the call of the class name.
      currentToken_ = typeToken;
      value = ParseExpression(PRECEDENCES::LOWEST);
    } else {
      value = ParseFunctionLiteralExpression(typeToken.type);
    }
  }
  if (IsPeekToken(TokenType::SEMICOLON)) NextToken();
  tempDataTypeToken_ = typeToken;
  return Make<InitStatement>(typeToken, std::move(name), std::move(value), dimension, std::move(sizes));
}

// const declaration: "const" declaration; only the first name of a list is constant.
StatementPtr Parser::ParseConstInitDataStatement() {
  NextToken();
  StatementPtr statement = ParseStatement();
  if (!statement || statement->Kind() != NodeKind::INIT_STATEMENT) return nullptr;
  const auto& declaration = As<InitStatement>(*statement);
  auto name = Make<Identifier>(declaration.name->token, declaration.name->value, true);
  return Make<InitStatement>(declaration.token, std::move(name), declaration.value, declaration.dimension,
                                         declaration.arraySizeByDimension);
}

// assignment: name ( "=" | "+=" | "-=" | "*=" | "/=" ) expression [ ";" ]
StatementPtr Parser::ParseAssignDataStatement() {
  Token token = currentToken_;
  auto name = Make<Identifier>(currentToken_, currentToken_.literal, false);
  NextToken();
  TokenText assignOperator = currentToken_.literal;
  NextToken();
  ExpressionPtr value = ParseExpression(PRECEDENCES::LOWEST);
  if (IsPeekToken(TokenType::SEMICOLON)) NextToken();
  return Make<AssignStatement>(token, std::move(name), std::move(value), assignOperator);
}

// return: "return" expression [ ";" ]
StatementPtr Parser::ParseReturnStatement() {
  Token token = currentToken_;
  NextToken();
  ExpressionPtr value = ParseExpression(PRECEDENCES::LOWEST);
  if (IsPeekToken(TokenType::SEMICOLON)) NextToken();
  return Make<ReturnStatement>(std::move(token), std::move(value));
}

// break: "break" [ ";" ]
StatementPtr Parser::ParseBreakStatement() {
  auto statement = Make<BreakStatement>(currentToken_);
  if (IsPeekToken(TokenType::SEMICOLON)) NextToken();
  return statement;
}

// expression statement: expression [ ";" ]
StatementPtr Parser::ParseExpressionStatement() {
  ExpressionPtr expression = ParseExpression(PRECEDENCES::LOWEST);
  if (IsPeekToken(TokenType::SEMICOLON)) NextToken();
  return Make<ExpressionStatement>(Token(), std::move(expression));
}

// directive: "#" ( define | include | any other word, which is ignored )
StatementPtr Parser::ParseSharpStatement() {
  NextToken();
  if (IsCurrentToken(TokenType::DEFINE)) return ParseDefineStatement();
  if (IsCurrentToken(TokenType::INCLUDE)) return ParseIncludeStatement();
  return nullptr;
}

// define: "define" name [ "-" ] number-or-character expression-rest
// A constant of kind INT (integer value) or FLOAT (real or character value). No ";" is consumed.
StatementPtr Parser::ParseDefineStatement() {
  if (!ExpectPeek(TokenType::IDENT)) return nullptr;
  Token nameToken = currentToken_;
  bool negative = IsPeekToken(TokenType::MINUS);
  if (negative) NextToken();
  TokenType kind = TokenType::ILLEGAL;
  if (IsPeekToken(TokenType::INTEGER)) {
    kind = TokenType::INT;
  } else if (IsPeekToken(TokenType::REAL_NUMBER) || (!negative && IsPeekToken(TokenType::DATATYPE_CHAR))) {
    kind = TokenType::FLOAT;
  } else {
    RecordError("define " + ToUtf8(nameToken.literal) + " has no number or character value");
    return nullptr;
  }
  if (!negative) NextToken();
  ExpressionPtr value = ParseExpression(PRECEDENCES::LOWEST);
  auto name = Make<Identifier>(nameToken, nameToken.literal, true);
  return Make<InitStatement>(Token(kind, nameToken.literal), std::move(name), std::move(value), 0,
                             NodeList<ExpressionPtr>());
}

// include: "include" "<" name [ "." ] [ name ] ">" — links the library; yields no statement.
StatementPtr Parser::ParseIncludeStatement() {
  if (!ExpectPeek(TokenType::LT) || !ExpectPeek(TokenType::IDENT)) return nullptr;
  std::u16string header = currentToken_.literal;
  if (IsPeekToken(TokenType::DOT)) {
    NextToken();
    header += u'.';
  }
  if (IsPeekToken(TokenType::IDENT)) {
    NextToken();
    header += currentToken_.literal;
  }
  if (linker_ && linker_->LinkLibrary(header)) {
    ExpectPeek(TokenType::GT);
  } else {
    RecordError("Library not exist please check library name");
  }
  return nullptr;
}

// block: [ "{" ] { statement } "}" — a missing "}" lets the block run to the end of the text.
BlockPtr Parser::parseBlockStatement() {
  if (IsCurrentToken(TokenType::LBRACE)) NextToken();
  const size_t mark = statementScratch_.size();
  while (!IsCurrentToken(TokenType::RBRACE) && !IsCurrentToken(TokenType::EOF_)) {
    if (StatementPtr statement = ParseStatement()) statementScratch_.push_back(statement.get());
    NextToken();
  }
  return Make<BlockStatement>(Token(), TakeFrom(statementScratch_, mark));
}

// function: name "(" parameters ")" block — a prototype (no block) gives no node.
ExpressionPtr Parser::ParseFunctionLiteralExpression(TokenType returnType) {
  Token token = currentToken_;
  if (!ExpectPeek(TokenType::LPAREN)) return nullptr;
  auto parameters = ParseFunctionParameters(token);
  if (!ExpectPeek(TokenType::LBRACE)) return nullptr;
  BlockPtr body = parseBlockStatement();
  auto literal = Make<FunctionLiteralExpression>(
      token, parameters ? std::move(*parameters) : NodeList<Parameter>(), std::move(body), returnType);
  literal->SetOwner(arena_);  // a function value made of it keeps the tree
  return literal;
}

// parameters: [ [ "const" ] type name [ "[" "]" ] { "," type name [ "[" "]" ] } ]
// A repeated name abandons the parse.
std::optional<NodeList<Parameter>> Parser::ParseFunctionParameters(const Token& functionName) {
  std::vector<Parameter>& parameters = parameterScratch_;
  parameters.clear();
  if (IsPeekToken(TokenType::RPAREN)) {
    NextToken();
    return NodeList<Parameter>();
  }
  // A short list is searched; a long one is checked in linear time with a set of the names, which
  // stay in the parameters' own nodes.
  constexpr size_t SEARCHED = 16;
  std::unordered_set<std::u16string_view> names;
  auto repeats = [&](std::u16string_view name) {
    if (parameters.size() < SEARCHED) {
      return std::any_of(parameters.begin(), parameters.end(),
                         [&](const Parameter& earlier) { return earlier.name->value.View() == name; });
    }
    if (names.empty()) {
      for (const Parameter& earlier : parameters) names.insert(earlier.name->value.View());
    }
    return !names.insert(name).second;
  };
  auto add = [&](TokenType type, bool isConst) {
    auto name = Make<Identifier>(currentToken_, currentToken_.literal, isConst);
    if (repeats(name->value.View())) {
      throw ParseFailure("duplicate parameter " + ToUtf8(name->value) + " in function " + ToUtf8(functionName.literal));
    }
    if (IsPeekToken(TokenType::LBRACKET)) {
      NextToken();
      NextToken();
    }
    parameters.push_back({std::move(name), type});
  };
  NextToken();
  bool isConst = IsCurrentToken(TokenType::CONST);
  if (isConst) NextToken();
  TokenType type = currentToken_.type;
  NextToken();
  add(type, isConst);
  while (IsPeekToken(TokenType::COMMA)) {
    NextToken();
    NextToken();
    type = currentToken_.type;
    NextToken();
    add(type, false);
  }
  if (!ExpectPeek(TokenType::RPAREN)) return std::nullopt;
  return TakeFrom(parameters, 0);
}

// if: "if" "(" expression ")" block { "else" "if" "(" expression ")" block } [ "else" block ]
ExpressionPtr Parser::ParseIfExpression() {
  Token token = currentToken_;
  // The conditions and blocks gather in the scratch lists (nested statements use them above these).
  const size_t conditionsMark = expressionScratch_.size();
  const size_t consequencesMark = blockScratch_.size();
  auto abandon = [&] {
    expressionScratch_.resize(conditionsMark);
    blockScratch_.resize(consequencesMark);
    return nullptr;
  };
  auto guardedBlock = [&] {
    if (!ExpectPeek(TokenType::LPAREN)) return false;
    NextToken();
    expressionScratch_.push_back(ParseExpression(PRECEDENCES::LOWEST).get());
    if (!ExpectPeek(TokenType::RPAREN) || !ExpectPeek(TokenType::LBRACE)) return false;
    blockScratch_.push_back(parseBlockStatement().get());
    return true;
  };
  if (!guardedBlock()) return abandon();
  while (IsPeekToken(TokenType::ELSE)) {
    NextToken();
    if (IsPeekToken(TokenType::IF)) {
      NextToken();
      if (!guardedBlock()) return abandon();
    } else {
      if (!ExpectPeek(TokenType::LBRACE)) return abandon();
      blockScratch_.push_back(parseBlockStatement().get());
    }
  }
  NodeList<ExpressionPtr> conditions = TakeFrom(expressionScratch_, conditionsMark);
  NodeList<BlockPtr> consequences = TakeFrom(blockScratch_, consequencesMark);
  return Make<IfExpression>(token, std::move(conditions), std::move(consequences));
}

// switch: "switch" "(" expression ")" "{" { "case" expression ":" | "default" ":" | statement } "}"
// Each alternative runs from its label to the end of the body; the default alternative is last.
ExpressionPtr Parser::ParseSwitchExpression() {
  Token token = currentToken_;
  if (!ExpectPeek(TokenType::LPAREN)) return nullptr;
  NextToken();
  ExpressionPtr condition = ParseExpression(PRECEDENCES::LOWEST);
  if (!ExpectPeek(TokenType::RPAREN) || !ExpectPeek(TokenType::LBRACE)) return nullptr;
  NextToken();

  // The body's statements and the labels gather in the scratch lists (nested rules use them above
  // these); the body goes into the arena once, and each alternative is a run of its end.
  const size_t bodyMark = statementScratch_.size();
  const size_t casesMark = expressionScratch_.size();
  auto abandon = [&] {
    statementScratch_.resize(bodyMark);
    expressionScratch_.resize(casesMark);
    return nullptr;
  };
  std::vector<size_t> caseStarts;
  std::optional<size_t> defaultStart;
  while (!IsCurrentToken(TokenType::RBRACE) && !IsCurrentToken(TokenType::EOF_)) {
    if (IsCurrentToken(TokenType::CASE)) {
      NextToken();
      ExpressionPtr label = ParseExpression(PRECEDENCES::LOWEST);
      expressionScratch_.push_back(label.get());
      caseStarts.push_back(statementScratch_.size() - bodyMark);
      if (!ExpectPeek(TokenType::COLON)) return abandon();
      NextToken();
    } else if (IsCurrentToken(TokenType::DEFAULT)) {
      defaultStart = statementScratch_.size() - bodyMark;
      if (!ExpectPeek(TokenType::COLON)) return abandon();
      NextToken();
    } else {
      if (StatementPtr statement = ParseStatement()) statementScratch_.push_back(statement.get());
      NextToken();
    }
  }

  if (defaultStart) caseStarts.push_back(*defaultStart);
  const size_t bodySize = statementScratch_.size() - bodyMark;
  size_t references = 0;
  for (size_t start : caseStarts) references += bodySize - start;
  if (references > MAX_SWITCH_REFERENCES) throw ParseFailure("switch body too large");
  NodeList<StatementPtr> body = TakeFrom(statementScratch_, bodyMark);
  NodeList<ExpressionPtr> cases = TakeFrom(expressionScratch_, casesMark);
  const size_t alternativesMark = blockScratch_.size();
  for (size_t start : caseStarts) {
    auto statements = NodeList<StatementPtr>::Borrowing(body.data() + start, bodySize - start);
    blockScratch_.push_back(Make<BlockStatement>(Token(), std::move(statements)).get());
  }
  NodeList<BlockPtr> alternatives = TakeFrom(blockScratch_, alternativesMark);
  return Make<SwitchExpression>(std::move(token), std::move(condition), std::move(cases),
                                std::move(alternatives));
}

// for: "for" "(" [ statement ] ";" [ expression ] ";" [ statement ] ")" block
ExpressionPtr Parser::ParseForExpression() {
  Token token = currentToken_;
  if (!ExpectPeek(TokenType::LPAREN)) return nullptr;
  NextToken();
  StatementPtr init;
  if (!IsCurrentToken(TokenType::SEMICOLON)) init = ParseStatement();
  NextToken();
  ExpressionPtr condition;
  if (!IsCurrentToken(TokenType::SEMICOLON)) {
    condition = ParseExpression(PRECEDENCES::LOWEST);
    NextToken();
  }
  StatementPtr change;
  if (!IsPeekToken(TokenType::RPAREN)) {
    NextToken();
    change = ParseStatement();
  }
  if (!ExpectPeek(TokenType::RPAREN) || !ExpectPeek(TokenType::LBRACE)) return nullptr;
  BlockPtr block = parseBlockStatement();
  return Make<IterationExpression>(std::move(token), std::move(init), std::move(condition),
                                               std::move(change), std::move(block));
}

// while: "while" "(" expression ")" block — braces are required, as after if, else and for.
ExpressionPtr Parser::ParseWhileExpression() {
  Token token = currentToken_;
  if (!ExpectPeek(TokenType::LPAREN)) return nullptr;
  if (IsPeekToken(TokenType::RPAREN)) {
    RecordError("expected primary-expression before " + std::string(ToString(TokenType::RPAREN)) + " token");
    return nullptr;
  }
  // The condition is read as a grouped expression starting on the "(" itself.
  ExpressionPtr condition = ParseExpression(PRECEDENCES::LOWEST);
  if (!IsCurrentToken(TokenType::RPAREN)) return nullptr;
  if (!ExpectPeek(TokenType::LBRACE)) return nullptr;
  NextToken();
  BlockPtr block = parseBlockStatement();
  return Make<IterationExpression>(std::move(token), nullptr, std::move(condition), nullptr,
                                               std::move(block));
}

}  // namespace CppInterpreter
