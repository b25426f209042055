// The evaluator frame and both walks: the plain recursive one and the suspending Step one.
#include "interpreter/evaluator/Evaluator.h"

#include <string>
#include <utility>

#include "interpreter/evaluator/Arithmetic.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/DefaultValues.h"
#include "interpreter/values/Message.h"
#include "interpreter/values/NumberFormat.h"
#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Waits.h"

namespace CppInterpreter {

namespace {

Object Fail(std::u16string message) { return MakeError(Evaluator::NewError(std::move(message))); }

// Where a value is needed, the empty result reads as NULL.
Object AsValue(Object value) {
  if (value.IsEmpty()) return Null{};
  return value;
}

bool IsMarker(const Object& value) {
  ObjectType type = value.GetType();
  return type == ObjectType::BREAK_OBJ || type == ObjectType::RETURN_VALUE_OBJ || type == ObjectType::ERROR_OBJ;
}

// The name of a syntax node's kind as member-access messages write it.
std::u16string_view NodeKindName(const Node* node) {
  if (!node) return u"null";
  switch (node->Kind()) {
    case NodeKind::PROGRAM: return u"CppInterpreter.Program";
    case NodeKind::INIT_STATEMENT: return u"CppInterpreter.InitStatement";
    case NodeKind::ASSIGN_STATEMENT: return u"CppInterpreter.AssignStatement";
    case NodeKind::RETURN_STATEMENT: return u"CppInterpreter.ReturnStatement";
    case NodeKind::BREAK_STATEMENT: return u"CppInterpreter.BreakStatement";
    case NodeKind::EXPRESSION_STATEMENT: return u"CppInterpreter.ExpressionStatement";
    case NodeKind::BLOCK_STATEMENT: return u"CppInterpreter.BlockStatement";
    case NodeKind::IDENTIFIER: return u"CppInterpreter.Identifier";
    case NodeKind::BOOLEAN_EXPRESSION: return u"CppInterpreter.BooleanExpression";
    case NodeKind::PREFIX_EXPRESSION: return u"CppInterpreter.PrefixExpression";
    case NodeKind::INFIX_EXPRESSION: return u"CppInterpreter.InfixExpression";
    case NodeKind::POSTFIX_EXPRESSION: return u"CppInterpreter.PostfixExpression";
    case NodeKind::IF_EXPRESSION: return u"CppInterpreter.IfExpression";
    case NodeKind::SWITCH_EXPRESSION: return u"CppInterpreter.SwitchExpression";
    case NodeKind::ITERATION_EXPRESSION: return u"CppInterpreter.IterationExpression";
    case NodeKind::FUNCTION_LITERAL_EXPRESSION: return u"CppInterpreter.FunctionLiteralExpression";
    case NodeKind::CALL_EXPRESSION: return u"CppInterpreter.CallExpression";
    case NodeKind::ARRAY_LITERAL: return u"CppInterpreter.ArrayLiteral";
    case NodeKind::INDEX_EXPRESSION: return u"CppInterpreter.IndexExpression";
    case NodeKind::HASH_LITERAL: return u"CppInterpreter.HashLiteral";
    case NodeKind::INT_LITERAL: return u"CppInterpreter.IntLiteral";
    case NodeKind::LONG_LITERAL: return u"CppInterpreter.LongLiteral";
    case NodeKind::UNSIGNED_LONG_LITERAL: return u"CppInterpreter.UnsignedLongLiteral";
    case NodeKind::FLOAT_LITERAL: return u"CppInterpreter.FloatLiteral";
    case NodeKind::DOUBLE_LITERAL: return u"CppInterpreter.DoubleLiteral";
    case NodeKind::BYTE_LITERAL: return u"CppInterpreter.ByteLiteral";
    case NodeKind::CHARACTER_LITERAL: return u"CppInterpreter.CharacterLiteral";
    case NodeKind::STRING_LITERAL: return u"CppInterpreter.StringLiteral";
  }
  return u"null";
}

// The operator text of a code, for messages.
const std::u16string& OperatorText(const Code& code) {
  static const std::u16string NONE;
  if (!code.node) return NONE;
  switch (code.node->Kind()) {
    case NodeKind::PREFIX_EXPRESSION: return As<PrefixExpression>(*code.node).op;
    case NodeKind::POSTFIX_EXPRESSION: return As<PostfixExpression>(*code.node).op;
    case NodeKind::INFIX_EXPRESSION: return As<InfixExpression>(*code.node).op;
    case NodeKind::ASSIGN_STATEMENT: return As<AssignStatement>(*code.node).assignOperator;
    default: return NONE;
  }
}

Object UnknownInfix(const Object& left, const std::u16string& op, const Object& right) {
  const char16_t* pattern = left.GetType() == right.GetType() ? u"unknown operator: {0} {1} {2}" : u"type mismatch: {0} {1} {2}";
  return Fail(FormatMessage(pattern, {ToString(left.GetType()), op, ToString(right.GetType())}));
}

BinaryOp CompoundOperation(AssignOp op) {
  switch (op) {
    case AssignOp::PLUS: return BinaryOp::PLUS;
    case AssignOp::MINUS: return BinaryOp::MINUS;
    case AssignOp::MULTIPLY: return BinaryOp::MULTIPLY;
    default: return BinaryOp::DIVIDE;
  }
}

// The text joined with a String or a Char; an Error for any other right value or a result
// longer than a String may be.
Object PlusString(const Object& left, const Object& right) {
  std::u16string text = left.AsString().value;
  if (right.GetType() == ObjectType::STRING_OBJ) {
    if (text.size() + right.AsString().value.size() > Evaluator::MAX_STRING_LENGTH) return Fail(u"string too long");
    text += right.AsString().value;
  } else if (right.GetType() == ObjectType::CHAR_OBJ) {
    if (text.size() + 1 > Evaluator::MAX_STRING_LENGTH) return Fail(u"string too long");
    text += right.AsChar();
  } else {
    return Fail(FormatMessage(u"can not add {0} to {1}", {ToString(right.GetType()), ToString(left.GetType())}));
  }
  return MakeString(std::move(text));
}

Object StringInfix(const std::u16string& op, const Object& left, const Object& right) {
  ObjectType rightKind = right.GetType();
  if (op == u"+" && (rightKind == ObjectType::STRING_OBJ || rightKind == ObjectType::CHAR_OBJ)) {
    return PlusString(left, right);
  }
  if (rightKind == ObjectType::STRING_OBJ) {
    if (op == u"==") return Boolean{left.AsString().value == right.AsString().value};
    if (op == u"!=") return Boolean{left.AsString().value != right.AsString().value};
    return UnknownInfix(left, op, right);
  }
  return Fail(FormatMessage(u"can not do {0} operation between {1} and {2}",
                            {op, ToString(left.GetType()), ToString(rightKind)}));
}

}  // namespace

Evaluator::Evaluator() = default;

// ---- Frame ----

void Evaluator::AddLibrary(const Library& library) {
  auto duplicate = [](const std::u16string& name) {
    throw EvalFailure("a library name is already registered: " + ToUtf8(name));
  };
  for (const auto& [name, value] : library.Header()) {
    if (externalClassConstructors.count(Symbol::Intern(name))) duplicate(name);
  }
  for (const auto& [name, value] : library.Fields()) {
    if (builtins.Find(Symbol::Intern(name))) duplicate(name);
  }
  for (const auto& [name, producer] : library.DefaultValues()) {
    if (defaultClassValues.count(name)) duplicate(name);
  }
  for (const auto& [name, value] : library.Header()) externalClassConstructors.emplace(Symbol::Intern(name), value);
  for (const auto& [name, value] : library.Fields()) builtins.Add(name, value);
  for (const auto& [name, producer] : library.DefaultValues()) defaultClassValues.emplace(name, producer);
}

void Evaluator::StopEvaluate() {
  cancelled_ = true;
  tokenSource.Cancel();
}

engine::Task<Object> Evaluator::Evaluate(const Node* node, std::shared_ptr<Environment> scope) {
  if (IsCancelled() || !node) co_return NULL_;
  if (node->Kind() == NodeKind::PROGRAM) {
    // A program is lowered one top-level statement at a time, so that the lowered code of a large
    // sketch never lives all at once (a function keeps the code of its own statement).
    Object result;
    for (const StatementPtr& statement : static_cast<const Program&>(*node).statements) {
      if (IsCancelled()) co_return NULL_;
      LoweredCode lowered = Lower(statement.get());
      if (Suspends(*lowered.root)) {
        result = co_await RunStep(*lowered.root, scope);
      } else {
        result = Run(*lowered.root, scope);
      }
      if (result.IsReturnValue()) co_return result.Unwrapped();
      if (result.IsError()) co_return result;
    }
    co_return result;
  }
  LoweredCode lowered = Lower(node);
  const Code& root = *lowered.root;
  if (!Suspends(root)) co_return Run(root, scope);
  co_return co_await RunStep(root, scope);
}

bool Evaluator::IsTruthy(const Object& value) const {
  switch (value.GetType()) {
    case ObjectType::NULL_OBJ:
    case ObjectType::VOID_OBJ: return false;  // the empty result reads as NULL
    case ObjectType::BOOLEAN_OBJ: return value.AsBoolean();
    case ObjectType::INT_OBJ: return value.AsInt() != 0;
    default: break;
  }
  if (!value.IsNumeric()) return true;
  Object converted = convertibleParser.ParseNumberType(value, ObjectType::BOOLEAN_OBJ);
  return converted.IsError() || converted.AsBoolean();
}

std::shared_ptr<Environment> Evaluator::NewEnclosedEnvironment(std::shared_ptr<Environment> outer) {
  auto scope = std::make_shared<Environment>();
  scope->outer = std::move(outer);
  return scope;
}

ObjectType Evaluator::GetObjectTypeByTokenType(TokenType type) {
  switch (type) {
    case TokenType::SHORT: return ObjectType::SHORT_OBJ;
    case TokenType::INT: return ObjectType::INT_OBJ;
    case TokenType::LONG: return ObjectType::LONG_OBJ;
    case TokenType::UCHAR: return ObjectType::UCHAR_OBJ;
    case TokenType::USHORT: return ObjectType::USHORT_OBJ;
    case TokenType::UINT: return ObjectType::UINT_OBJ;
    case TokenType::ULONG: return ObjectType::ULONG_OBJ;
    case TokenType::CHAR: return ObjectType::CHAR_OBJ;
    case TokenType::FLOAT: return ObjectType::FLOAT_OBJ;
    case TokenType::DOUBLE: return ObjectType::DOUBLE_OBJ;
    case TokenType::BOOL: return ObjectType::BOOLEAN_OBJ;
    case TokenType::STRING: return ObjectType::STRING_OBJ;
    case TokenType::VOID: return ObjectType::VOID_OBJ;
    case TokenType::CLASS: return ObjectType::CLASS_OBJ;
    default: return ObjectType::ERROR_OBJ;
  }
}

Object Evaluator::GetDefaultValue(TokenType type, const std::u16string& literal) const {
  if (type == TokenType::CLASS) return GetClassDefaultValue(literal);
  return DefaultValueOf(GetObjectTypeByTokenType(type));
}

Object Evaluator::GetClassDefaultValue(const std::u16string& className) const {
  auto found = defaultClassValues.find(className);
  if (found == defaultClassValues.end() || !found->second) return Fail(u"is not instantiated");
  return found->second();
}

engine::Task<Object> Evaluator::ApplyFunction(Object function, std::vector<Object> arguments) {
  co_return co_await RunApply(std::move(function), std::move(arguments));
}

// ---- Operations on evaluated values ----

Environment::Variable Evaluator::FindAgain(const Code& code, Environment& scope) const {
  Slot& slot = code.slot;
  Environment::Variable variable;
  if (slot.known) variable = scope.ResolveAt(code.name, slot.depth, slot.index);
  if (!variable) {
    uint32_t depth = 0;
    variable = scope.Resolve(code.name, depth);
    if (!variable) return variable;
    slot.depth = depth;
    slot.index = variable.index;
    slot.known = true;
  }
  // Only declared bindings are remembered whole: a refused read-only name reads further out.
  if (Environment::Peek(variable)) {
    slot.scopeSerial = scope.Serial();
    slot.epoch = Environment::BindingEpoch();
    slot.scope = variable.scope;
    slot.value = Environment::Peek(variable);
    slot.writable = Environment::Writable(variable);
  } else {
    slot.scopeSerial = 0;
  }
  return variable;
}

Object Evaluator::IdentifierNotRemembered(const Code& code, const Scope& scope) {
  Environment::Variable variable = FindAgain(code, *scope);
  if (variable) {
    if (const Object* value = Environment::Peek(variable)) return *value;
    Object value = scope->Get(code.name);  // a read-only name whose declaration was refused
    if (!value.IsError()) return value;
  } else if (const Object* field = builtins.Find(code.name)) {
    // Remembered as a binding is: it holds while no scope gains one, which might hide it. The slot
    // names no binding, so nothing finds a variable to assign through it.
    Slot& slot = code.slot;
    slot.scopeSerial = scope->Serial();
    slot.epoch = Environment::BindingEpoch();
    slot.scope = nullptr;
    slot.value = field;
    slot.writable = nullptr;
    return *field;
  }
  if (const Object* field = builtins.Find(code.name)) return *field;
  auto constructor = externalClassConstructors.find(code.name);
  if (constructor != externalClassConstructors.end()) return constructor->second;
  return Fail(u"identifier not found: " + code.name.Name());
}

Object Evaluator::Prefix(const Code& code, const Object& operand, const Scope& scope) {
  auto op = static_cast<PrefixOp>(code.oper);
  const bool isPostfix = code.op == Op::POSTFIX;
  switch (op) {
    case PrefixOp::BANG: {
      if (isPostfix) break;
      Object truth = convertibleParser.ParseNumberType(operand, ObjectType::BOOLEAN_OBJ);
      if (truth.IsError()) return truth;
      return NativeBoolToBooleanObject(!truth.AsBoolean());
    }
    case PrefixOp::MINUS:
      if (isPostfix) break;
      if (!operand.IsNumeric()) return Fail(u"unknown operator: -" + std::u16string(ToString(operand.GetType())));
      return NumberInfix(BinaryOp::MINUS, Int{0}, operand);
    case PrefixOp::INCREMENT:
    case PrefixOp::DECREMENT: {
      const bool increments = op == PrefixOp::INCREMENT;
      if (!operand.IsNumeric() || code.name == Symbol()) {
        return Fail((increments ? u"unknown operator: ++" : u"unknown operator: --") +
                    std::u16string(ToString(operand.GetType())));
      }
      Object updated = NumberInfix(increments ? BinaryOp::PLUS : BinaryOp::MINUS, operand, Int{1});
      Environment::Variable variable = Find(code, *scope);
      Object stored = variable ? scope->Assign(variable, updated) : scope->Set(code.name, updated);
      if (stored.IsError()) return stored;  // a read-only or unfit variable keeps its value
      return isPostfix ? operand : updated;
    }
    case PrefixOp::OTHER: break;
  }
  return Fail(FormatMessage(u"unknown operator: {0}{1}", {OperatorText(code), ToString(operand.GetType())}));
}

Object Evaluator::Infix(const Code& code, const Object& left, const Object& right) {
  if (left.IsNumeric() && right.IsNumeric()) {
    auto op = static_cast<BinaryOp>(code.oper);
    if (op == BinaryOp::OTHER) return UnknownInfix(left, OperatorText(code), right);
    return NumberInfix(op, left, right);
  }
  const std::u16string& op = OperatorText(code);
  if (left.GetType() == ObjectType::STRING_OBJ) return StringInfix(op, left, right);
  if (op == u"==") return NativeBoolToBooleanObject(left.IsIdentical(right));
  if (op == u"!=") return NativeBoolToBooleanObject(!left.IsIdentical(right));
  return UnknownInfix(left, op, right);
}

Object Evaluator::MemberAccess(const Code& code, const Object& left) {
  if (code.name != Symbol()) return left.AsClass().env->Get(code.name);  // a `.` of a name (lowered so)
  const auto& infix = As<InfixExpression>(*code.node);
  return Fail(FormatMessage(u"unknown operator: {0} {1} {2}",
                            {ToString(ObjectType::CLASS_OBJ), infix.op, NodeKindName(infix.right.get())}));
}

Object Evaluator::Assign(const Code& code, const Object& value, const Scope& scope) {
  Environment::Variable variable = Find(code, *scope);
  const Object* current = variable ? Environment::Peek(variable) : nullptr;
  Object fallback;
  if (!current) {
    fallback = scope->Get(code.name);
    if (fallback.IsError()) return fallback;
    current = &fallback;
  }
  auto op = static_cast<AssignOp>(code.oper);
  auto store = [&](const Object& stored) {
    return variable ? scope->Assign(variable, stored) : scope->Set(code.name, stored);
  };
  if (op == AssignOp::ASSIGN) return store(value);
  const ObjectType kind = current->GetType();
  if (kind == ObjectType::STRING_OBJ && op == AssignOp::PLUS) {
    Object joined = PlusString(*current, value);
    if (joined.IsError()) return joined;
    return store(joined);
  }
  if (op == AssignOp::OTHER || (IsNumericKind(kind) && !value.IsNumeric())) {
    return UnknownInfix(*current, OperatorText(code), value);
  }
  Object left = ConvertibleParser::GetNumberObjectValue(*current);
  Object right = ConvertibleParser::GetNumberObjectValue(value);
  Object computed = convertibleParser.ParseNumberType(NumberInfix(CompoundOperation(op), left, right), kind);
  if (computed.IsError()) return computed;
  return store(computed);
}

Object Evaluator::Declare(const Code& code, Object value, const Object* size, const Scope& scope) {
  if (size && value.GetType() == ObjectType::ARRAY_OBJ) {
    bool fits = size->GetType() == ObjectType::INT_OBJ && size->AsInt() >= 0 &&
                static_cast<size_t>(size->AsInt()) == value.AsArray().elements.size();
    if (!fits) value = Fail(u"element count is not correct");
  }
  if (value.IsError()) return value;
  if (code.kind == ObjectType::ERROR_OBJ) return NULL_;
  return code.isConst ? scope->DeclareConst(code.name, value, code.kind) : scope->Declare(code.name, value, code.kind);
}

Object Evaluator::MakeFunctionValue(const Code& code, const Scope& scope) {
  const auto& literal = As<FunctionLiteralExpression>(*code.node);
  std::vector<FunctionParameter> parameters;
  parameters.reserve(literal.parameters.size());
  for (const Parameter& parameter : literal.parameters) {
    Symbol name = Symbol::Intern(parameter.name ? parameter.name->value : std::u16string());
    parameters.push_back(FunctionParameter{parameter.name, name, GetObjectTypeByTokenType(parameter.type)});
  }
  Object function = MakeFunction(std::move(parameters), literal.SharedBody(), scope, code.kind);
  if (auto arena = code.arena.lock()) function.AsFunction().lowered = std::shared_ptr<const Code>(arena, code.a);
  return function;
}

Object Evaluator::Index(const Object& left, const Object& index) const {
  if (left.GetType() == ObjectType::ARRAY_OBJ && index.GetType() == ObjectType::INT_OBJ) {
    const std::vector<Object>& elements = left.AsArray().elements;
    int32_t at = index.AsInt();
    if (at < 0 || static_cast<size_t>(at) >= elements.size()) return NULL_;
    return elements[static_cast<size_t>(at)];
  }
  return Fail(FormatMessage(u"index operator not supported: {0}", {ToString(left.GetType())}));
}

Object Evaluator::Return(Object value) const {
  if (value.IsError()) return value;
  return MakeReturnValue(AsValue(std::move(value)));
}

// An Error for a condition or label that is not a number; else whether the two are equal.
Object Evaluator::SwitchLabelMatches(const Object& condition, const Object& label, bool& matches) const {
  matches = false;
  if (!label.IsNumeric()) {
    return Fail(FormatMessage(u"{0} couldn't used as condition", {ToString(label.GetType())}));
  }
  matches = NumberInfix(BinaryOp::EQUALS, condition, label).AsBoolean();
  return Object();
}

bool Evaluator::FitSignatures(const HostFunction& host, std::vector<Object>& arguments) const {
  for (const HostFunction::Signature& signature : host.fieldDataTypes) {
    if (signature.size() != arguments.size()) continue;
    bool fits = true;
    for (size_t i = 0; i < signature.size(); ++i) {
      ObjectType wanted = signature[i];
      if (wanted == ObjectType::ANY_OBJ) break;
      ObjectType given = arguments[i].GetType();
      if (IsNumericKind(wanted) && IsNumericKind(given)) {
        arguments[i] = convertibleParser.ParseNumberType(arguments[i], wanted);
      } else if (wanted != given) {
        fits = false;
        break;
      }
    }
    if (fits) return true;
  }
  return false;
}

// ---- Each operator's semantics (both walks) ----

// No depth count here: a plain walk follows one lowered subtree, whose height Lower bounds, and a
// suspending one hands over through the trampoline.
const Code* Evaluator::Advance(const Code& code, const Scope& scope, Progress& progress, Object operand,
                               const Scope*& operandScope) {
  auto ask = [&](const Code* next, uint32_t stage) __attribute__((always_inline)) {
    progress.stage = stage;
    return next;
  };
  auto done = [&](Object result) __attribute__((always_inline)) -> const Code* {
    progress.held = std::move(result);
    return nullptr;
  };
  const uint32_t stage = progress.stage;
  switch (code.op) {
    case Op::ABSENT:
    case Op::OTHER:
    case Op::LOOP:  // LOOP and CALL are steps of their own (RunStep)
    case Op::CALL: return done(NULL_);
    case Op::CONSTANT: return done(code.constant);
    case Op::IDENTIFIER: return done(Identifier(code, scope));
    case Op::BREAK: return done(Break{});
    case Op::FUNCTION: return done(MakeFunctionValue(code, scope));
    case Op::EXPRESSION:
      if (stage == 0) return ask(code.a, 1);
      return done(std::move(operand));
    case Op::RETURN:
      if (stage == 0) return ask(code.a, 1);
      return done(Return(AsValue(std::move(operand))));
    case Op::PREFIX:
    case Op::POSTFIX: {
      if (stage == 0) {
        Object result;
        if (Shortcuts() && IncrementAtOnce(code, scope, &result)) return done(std::move(result));
        return ask(code.a, 1);
      }
      Object value = AsValue(std::move(operand));
      if (value.IsError()) return done(std::move(value));
      return done(Prefix(code, value, scope));
    }
    case Op::INFIX: {
      if (stage == 0) {
        if (Shortcuts() && code.flat && code.integralMisses < 4) {
          Integral result;
          switch (FlatIntegral(code, *scope, result)) {
            case 1: return done(ObjectOf(result));
            case 2: return done(NativeBoolToBooleanObject(result.value != 0));
            default: ++code.integralMisses;
          }
        }
        return ask(code.a, 1);
      }
      Object value = AsValue(std::move(operand));
      if (value.IsError()) return done(std::move(value));
      if (stage == 1) {
        if (value.GetType() == ObjectType::CLASS_OBJ) return done(MemberAccess(code, value));
        progress.held = std::move(value);
        return ask(code.b, 2);
      }
      if (Shortcuts() && code.oper != static_cast<uint8_t>(BinaryOp::OTHER)) {
        // Two INT or LONG values by the flat forms' rules, without the general conversions.
        Integral left;
        Integral right;
        if (IntegralOf(progress.held, left) && IntegralOf(value, right)) {
          const auto op = static_cast<BinaryOp>(code.oper);
          if (op <= BinaryOp::REMAINDER) return done(ObjectOf(IntegralArithmetic(op, left, right)));
          return done(NativeBoolToBooleanObject(IntegralComparison(op, left, right)));
        }
      }
      return done(Infix(code, progress.held, value));
    }
    case Op::AND:
    case Op::OR: {
      if (stage == 0) return ask(code.a, 1);
      Object value = AsValue(std::move(operand));
      if (value.IsError()) return done(std::move(value));
      if (stage == 1 && IsTruthy(value) != (code.op == Op::AND)) return done(NativeBoolToBooleanObject(code.op == Op::OR));
      if (stage == 1) return ask(code.b, 2);
      return done(NativeBoolToBooleanObject(IsTruthy(value)));
    }
    case Op::ASSIGN: {
      const bool plain = code.oper == static_cast<uint8_t>(AssignOp::ASSIGN);
      if (stage == 0) {
        Object result;
        if (AssignAtOnce(code, scope, &result)) return done(std::move(result));
        return ask(code.a, 1);
      }
      Object value = AsValue(std::move(operand));
      if (value.IsError()) return done(std::move(value));
      if (Shortcuts() && plain && value.IsNumeric()) {
        // A number of the variable's own kind is stored as it is.
        Object* stored = WritableOf(code, *scope);
        if (stored && stored->GetType() == value.GetType()) {
          *stored = value;
          return done(std::move(value));
        }
      }
      return done(Assign(code, value, scope));
    }
    case Op::PROGRAM:
    case Op::BLOCK: {
      // Statements in order; a BLOCK ends at the first marker and yields NULL, a PROGRAM ends at a
      // return (unwrapped) or an Error and yields its last statement's value.
      const bool isProgram = code.op == Op::PROGRAM;
      if (stage == 1) {
        if (isProgram) {
          if (operand.IsReturnValue()) return done(operand.Unwrapped());
          if (operand.IsError()) return done(std::move(operand));
        } else if (IsMarker(operand)) {
          return done(std::move(operand));
        }
        ++progress.index;
      }
      if (progress.index < code.list.size()) return ask(code.list[progress.index], 1);
      return done(isProgram ? std::move(operand) : NULL_);
    }
    case Op::IF: {
      // Conditions in order up to the first true one, whose block runs; else the last block when
      // there is one more block than conditions.
      if (stage == 0 && code.needsScope) {
        progress.inner = NewEnclosedEnvironment(scope);
        operandScope = &progress.inner;
      }
      if (stage == 2) return done(std::move(operand));  // the chosen block's result
      if (stage == 1) {
        Object condition = AsValue(std::move(operand));
        if (condition.IsError()) return done(std::move(condition));
        if (IsTruthy(condition)) {
          const Code* block = code.blocks[progress.index];
          return block ? ask(block, 2) : done(NULL_);
        }
        ++progress.index;
      }
      if (progress.index < code.list.size()) return ask(code.list[progress.index], 1);
      if (code.blocks.size() > code.list.size() && code.blocks.back()) return ask(code.blocks.back(), 2);
      return done(NULL_);
    }
    case Op::SWITCH: {
      // The condition, then labels in order up to the first equal one; its alternative runs on
      // through the later ones (as the lowered blocks hold them) until a break.
      if (stage == 0) {
        if (code.needsScope) {
          progress.inner = NewEnclosedEnvironment(scope);
          operandScope = &progress.inner;
        }
        return ask(code.a, 1);
      }
      if (stage == 3) {
        if (operand.GetType() == ObjectType::BREAK_OBJ) return done(Object());
        return done(std::move(operand));
      }
      bool matches = false;
      if (stage == 1) {
        Object condition = AsValue(std::move(operand));
        if (condition.IsError()) return done(std::move(condition));
        Object refused = SwitchLabelMatches(condition, condition, matches);
        if (refused.IsError()) return done(std::move(refused));
        progress.held = std::move(condition);
        matches = false;
      } else {  // stage 2: a label
        Object refused = SwitchLabelMatches(progress.held, AsValue(std::move(operand)), matches);
        if (refused.IsError()) return done(std::move(refused));
        if (!matches) ++progress.index;
      }
      if (!matches && progress.index < code.list.size()) return ask(code.list[progress.index], 2);
      const size_t chosen = progress.index;  // list.size() when no label matched
      if (chosen == code.list.size() && code.blocks.size() <= code.list.size()) return done(NULL_);  // no default: as in C
      const Code* block = code.blocks[chosen];
      return block ? ask(block, 3) : done(NULL_);
    }
    case Op::INIT: {
      if (stage == 0 && code.a) return ask(code.a, 1);
      if (stage == 2) {
        const Object size = AsValue(std::move(operand));
        return done(Declare(code, std::move(progress.held), &size, scope));
      }
      Object value = stage == 0 ? DefaultOf(code) : AsValue(std::move(operand));
      if (code.b && value.GetType() == ObjectType::ARRAY_OBJ) {
        progress.held = std::move(value);
        return ask(code.b, 2);
      }
      return done(Declare(code, std::move(value), nullptr, scope));
    }
    case Op::ARRAY: {
      // The elements go straight into the new array, which nothing else sees before it is done.
      if (stage == 0) {
        progress.held = MakeArray({});
        progress.held.AsArray().elements.reserve(code.list.size());
      } else {
        Object value = AsValue(std::move(operand));
        if (value.IsError()) return done(std::move(value));
        progress.held.AsArray().elements.push_back(std::move(value));
        ++progress.index;
      }
      if (progress.index < code.list.size()) return ask(code.list[progress.index], 1);
      return nullptr;  // the array is in progress.held
    }
    case Op::INDEX: {
      if (stage == 0) return ask(code.a, 1);
      Object value = AsValue(std::move(operand));
      if (value.IsError()) return done(std::move(value));
      if (stage == 1) {
        progress.held = std::move(value);
        return ask(code.b, 2);
      }
      return done(Index(progress.held, value));
    }
  }
  return done(NULL_);
}

// ---- The plain walk ----

Object Evaluator::RunComposite(const Code& code, const Scope& scope) {
  if (code.maySuspend) return RunDirect(code, scope);
  if (code.op == Op::ASSIGN) {  // the commonest statement of a loop body, without Advance's state
    Object result;
    if (AssignAtOnce(code, scope, &result)) return result;
  }
  Progress progress;
  Object operand;
  const Scope* operandScope = &scope;
  while (const Code* next = Advance(code, scope, progress, std::move(operand), operandScope)) {
    operand = Run(*next, *operandScope);
  }
  return std::move(progress.held);
}

// The state of one run of a flat form: the accumulator, the stack, and what a name's slot is
// checked against.
struct FlatMachine {
  Integral accumulator;
  size_t height = 0;
  // Left uninitialised: a POP reads only what a PUSH wrote.
  int64_t stackValues[MAX_FLAT_HEIGHT];
  bool stackLongs[MAX_FLAT_HEIGHT];
  uint64_t serial;
  uint64_t epoch;
  Environment* scope;
  const Evaluator* evaluator;

  bool Read(const Code& name, Integral& out) const {
    const Slot& slot = name.slot;
    const Object* value = slot.value;
    if (slot.scopeSerial != serial || slot.epoch != epoch) {
      const Environment::Variable variable = evaluator->FindAgain(name, *scope);
      value = variable ? Environment::Peek(variable) : nullptr;
      if (!value) return false;
    }
    return IntegralOf(*value, out);
  }

  // What the code names that may be assigned in place (Evaluator::WritableOf), or null.
  Object* Writable(const Code& name) const {
    const Slot& slot = name.slot;
    if (slot.scopeSerial == serial && slot.epoch == epoch) return slot.writable;
    const Environment::Variable variable = evaluator->FindAgain(name, *scope);
    return variable ? Environment::Writable(variable) : nullptr;
  }

  // The accumulator stored in place into the variable an ASSIGN code names, when it is writable
  // and holds the accumulator's kind (AssignAtOnce's rule); false, storing nothing, otherwise.
  bool Store(const Code& assign) const { return StoreInto(Writable(assign)); }
  bool StoreInto(Object* stored) const {
    const ObjectType kind = accumulator.isLong ? ObjectType::LONG_OBJ : ObjectType::INT_OBJ;
    if (!stored || stored->GetType() != kind) return false;
    stored->SetIntegral(accumulator.value, accumulator.isLong);
    return true;
  }
};

namespace {

// STORES: an arithmetic step that also stores its result (a STORE after it, made one step).
template <IntegralStep::Kind KIND, IntegralStep::Operand OPERAND, BinaryOp OP, bool STORES = false>
int RunStep(const IntegralStep& step, FlatMachine& machine) {
  Integral operand;
  [[maybe_unused]] Object* target = nullptr;  // TARGET: the variable read, then stored into
  if constexpr (OPERAND == IntegralStep::NUMBER) {
    operand = Integral{step.number, step.isLong};
  } else if constexpr (OPERAND == IntegralStep::NAME) {
    if (!machine.Read(*step.name, operand)) return 0;
  } else if constexpr (OPERAND == IntegralStep::TARGET) {
    // Read where it is stored: a name that cannot be assigned gives up here, as its store would.
    target = machine.Writable(*step.target);
    if (!target || !IntegralOf(*target, operand)) return 0;
  }
  if constexpr (KIND == IntegralStep::LOAD) {
    machine.accumulator = operand;
    return 1;
  } else if constexpr (KIND == IntegralStep::STORE) {
    return machine.Store(*step.name) ? 1 : 0;
  } else if constexpr (KIND == IntegralStep::INCREMENT) {
    Object* stored = machine.Writable(*step.name);
    Integral old;
    return stored && IncrementInPlace(*stored, step.number, old) ? 1 : 0;
  } else if constexpr (KIND == IntegralStep::PUSH) {
    machine.stackValues[machine.height] = machine.accumulator.value;
    machine.stackLongs[machine.height++] = machine.accumulator.isLong;
    return 1;
  } else {
    Integral left = machine.accumulator;
    Integral right = operand;
    if constexpr (KIND == IntegralStep::LOAD_APPLY) {
      if (!machine.Read(*step.loaded, left)) return 0;
    } else if constexpr (KIND == IntegralStep::REVERSED) {
      left = operand;
      right = machine.accumulator;
    } else if constexpr (KIND == IntegralStep::POP) {
      --machine.height;
      left = Integral{machine.stackValues[machine.height], machine.stackLongs[machine.height]};
      right = machine.accumulator;
    }
    if constexpr (OP > BinaryOp::REMAINDER) {  // a comparison ends the form
      machine.accumulator.value = IntegralComparison(OP, left, right);
      return 2;
    } else {
      machine.accumulator = IntegralArithmetic(OP, left, right);
      if constexpr (OPERAND == IntegralStep::TARGET) return machine.StoreInto(target) ? 1 : 0;
      if constexpr (STORES) return machine.Store(*step.target) ? 1 : 0;
      return 1;
    }
  }
}

template <IntegralStep::Kind KIND, IntegralStep::Operand OPERAND, bool STORES = false>
IntegralHandler HandlerFor(BinaryOp op) {
  if constexpr (STORES) {  // arithmetic only: a comparison never ends a stored value
    switch (op) {
      case BinaryOp::PLUS: return &RunStep<KIND, OPERAND, BinaryOp::PLUS, true>;
      case BinaryOp::MINUS: return &RunStep<KIND, OPERAND, BinaryOp::MINUS, true>;
      case BinaryOp::MULTIPLY: return &RunStep<KIND, OPERAND, BinaryOp::MULTIPLY, true>;
      case BinaryOp::DIVIDE: return &RunStep<KIND, OPERAND, BinaryOp::DIVIDE, true>;
      default: return &RunStep<KIND, OPERAND, BinaryOp::REMAINDER, true>;
    }
  }
  switch (op) {
    case BinaryOp::PLUS: return &RunStep<KIND, OPERAND, BinaryOp::PLUS>;
    case BinaryOp::MINUS: return &RunStep<KIND, OPERAND, BinaryOp::MINUS>;
    case BinaryOp::MULTIPLY: return &RunStep<KIND, OPERAND, BinaryOp::MULTIPLY>;
    case BinaryOp::DIVIDE: return &RunStep<KIND, OPERAND, BinaryOp::DIVIDE>;
    case BinaryOp::REMAINDER: return &RunStep<KIND, OPERAND, BinaryOp::REMAINDER>;
    case BinaryOp::LESS: return &RunStep<KIND, OPERAND, BinaryOp::LESS>;
    case BinaryOp::GREATER: return &RunStep<KIND, OPERAND, BinaryOp::GREATER>;
    case BinaryOp::EQUALS: return &RunStep<KIND, OPERAND, BinaryOp::EQUALS>;
    default: return &RunStep<KIND, OPERAND, BinaryOp::NOT_EQUALS>;  // the lowerer flattens no OTHER
  }
}

template <IntegralStep::Kind KIND, bool STORES>
IntegralHandler HandlerFor(IntegralStep::Operand operand, BinaryOp op) {
  if (operand == IntegralStep::NUMBER) return HandlerFor<KIND, IntegralStep::NUMBER, STORES>(op);
  if constexpr (STORES && KIND != IntegralStep::POP) {
    if (operand == IntegralStep::TARGET) return HandlerFor<KIND, IntegralStep::TARGET, true>(op);
  }
  return HandlerFor<KIND, IntegralStep::NAME, STORES>(op);
}

template <bool STORES>
IntegralHandler ArithmeticHandler(const IntegralStep& step) {
  switch (step.kind) {
    case IntegralStep::APPLY: return HandlerFor<IntegralStep::APPLY, STORES>(step.operand, step.op);
    case IntegralStep::REVERSED: return HandlerFor<IntegralStep::REVERSED, STORES>(step.operand, step.op);
    case IntegralStep::LOAD_APPLY: return HandlerFor<IntegralStep::LOAD_APPLY, STORES>(step.operand, step.op);
    default: return HandlerFor<IntegralStep::POP, IntegralStep::NONE, STORES>(step.op);
  }
}

}  // namespace

IntegralHandler HandlerOf(const IntegralStep& step) {
  switch (step.kind) {
    case IntegralStep::LOAD:
      if (step.operand == IntegralStep::NUMBER) return &RunStep<IntegralStep::LOAD, IntegralStep::NUMBER, BinaryOp::OTHER>;
      return &RunStep<IntegralStep::LOAD, IntegralStep::NAME, BinaryOp::OTHER>;
    case IntegralStep::PUSH: return &RunStep<IntegralStep::PUSH, IntegralStep::NONE, BinaryOp::OTHER>;
    case IntegralStep::STORE: return &RunStep<IntegralStep::STORE, IntegralStep::NONE, BinaryOp::OTHER>;
    case IntegralStep::INCREMENT: return &RunStep<IntegralStep::INCREMENT, IntegralStep::NONE, BinaryOp::OTHER>;
    default: return step.target ? ArithmeticHandler<true>(step) : ArithmeticHandler<false>(step);
  }
}

size_t Evaluator::FlatBlock(const Code& block, Environment& scope) const {
  FlatMachine machine;
  machine.serial = scope.Serial();
  machine.epoch = Environment::BindingEpoch();
  machine.scope = &scope;
  machine.evaluator = this;
  for (const IntegralStep *step = block.flat.get(), *end = step + block.flatLength; step != end; ++step) {
    // A statement's only effect is its last step, so one that gives up has done nothing.
    if (step->run(*step, machine) != 1) return step->statement;
  }
  return block.list.size();
}

int Evaluator::FlatPass(const Code& loop, Environment& scope) const {
  FlatMachine machine;
  machine.serial = scope.Serial();
  machine.epoch = Environment::BindingEpoch();
  machine.scope = &scope;
  machine.evaluator = this;
  for (const IntegralStep *step = loop.flat.get(), *end = step + loop.flatLength; step != end; ++step) {
    const int verdict = step->run(*step, machine);
    if (verdict == 1) continue;
    if (verdict == 0) return step->statement;  // a part that gives up has done nothing
    if (machine.accumulator.value == 0) return PASS_ENDS;  // the condition's comparison
  }
  return PASS_DONE;
}

int Evaluator::FlatIntegral(const Code& code, Environment& scope, Integral& out) const {
  FlatMachine machine;
  machine.serial = scope.Serial();
  machine.epoch = Environment::BindingEpoch();
  machine.scope = &scope;
  machine.evaluator = this;
  for (const IntegralStep *step = code.flat.get(), *end = step + code.flatLength; step != end; ++step) {
    const int verdict = step->run(*step, machine);
    if (verdict != 1) {
      if (verdict == 2) out.value = machine.accumulator.value;
      return verdict;
    }
  }
  out = machine.accumulator;
  return 1;
}

// A plain = of an INT or LONG value computed without making values (a literal, a variable, or a
// flat arithmetic form), stored in place when the variable holds that kind, else (when result is
// not null) by the general rules; its value goes to result unless that is null. False, with nothing
// done, leaves the assignment to the general rules.
bool Evaluator::AssignAtOnce(const Code& code, const Scope& scope, Object* result) {
  Integral number;
  if (!Shortcuts() || code.oper != static_cast<uint8_t>(AssignOp::ASSIGN) || !IntegralValue(*code.a, *scope, number)) {
    return false;
  }
  Object* stored = WritableOf(code, *scope);
  const ObjectType kind = number.isLong ? ObjectType::LONG_OBJ : ObjectType::INT_OBJ;
  if (stored && stored->GetType() == kind) {
    stored->SetIntegral(number.value, number.isLong);
    if (result) *result = *stored;
    return true;
  }
  if (!result) return false;  // the general rules may give an Error, which the caller must see
  *result = Assign(code, ObjectOf(number), scope);
  return true;
}

// ++ and -- of a writable INT or LONG variable, in place, its value going to result unless that
// is null; false, with nothing done, leaves every other case to Prefix.
bool Evaluator::IncrementAtOnce(const Code& code, const Scope& scope, Object* result) {
  if (code.op != Op::PREFIX && code.op != Op::POSTFIX) return false;
  auto op = static_cast<PrefixOp>(code.oper);
  if ((op != PrefixOp::INCREMENT && op != PrefixOp::DECREMENT) || code.a->op != Op::IDENTIFIER) return false;
  Object* stored = WritableOf(*code.a, *scope);
  if (!stored) return false;
  Integral old;
  if (!IncrementInPlace(*stored, op == PrefixOp::INCREMENT ? 1 : -1, old)) return false;
  if (result) *result = code.op == Op::POSTFIX ? ObjectOf(old) : *stored;
  return true;
}

Object Evaluator::DefaultOf(const Code& code) const {
  const Token& token = As<InitStatement>(*code.node).token;
  return GetDefaultValue(token.type, token.literal);
}

// ---- The suspending evaluator ----

// A callee's or an argument's value as the call takes it: false with the Error in failure when it is one.
inline bool Evaluator::TakeCallPart(Object&& value, Object& into, Object& failure) {
  into = std::move(value);
  if (into.IsEmpty()) into = Null{};  // as AsValue
  if (!into.IsError()) return true;
  failure = std::move(into);
  return false;
}

inline bool Evaluator::TakeArgument(Object&& value, std::vector<Object>& arguments, Object& failure) {
  if (value.IsError()) {
    failure = std::move(value);
    return false;
  }
  if (value.IsEmpty()) {
    arguments.push_back(Null{});  // as AsValue
  } else {
    arguments.push_back(std::move(value));
  }
  return true;
}

// The callee and the arguments of a call none of whose parts can suspend, each as Child gives it;
// an Error when one is, else empty.
inline Object Evaluator::CallPartsAtOnce(const Code& code, const Scope& scope, Object& function, std::vector<Object>& arguments) {
  Object failure;
  if (!TakeCallPart(IsCancelled() ? Object(NULL_) : Run(*code.a, scope), function, failure)) return failure;
  arguments.reserve(code.list.size());
  for (const Code* argument : code.list) {
    if (!TakeArgument(IsCancelled() ? Object(NULL_) : Run(*argument, scope), arguments, failure)) return failure;
  }
  return failure;
}


Evaluation Evaluator::Child(const Code& code, const Scope& scope) {
  if (Suspends(code)) return Evaluation(RunStep(code, scope));
  if (IsCancelled()) return Evaluation(NULL_);
  return Evaluation(Run(code, scope));
}

Step Evaluator::RunStep(const Code& code, Scope scope) {
  switch (code.op) {
    case Op::LOOP: return RunLoop(code, std::move(scope));
    case Op::CALL: return RunCall(code, std::move(scope));
    default: return RunOperands(code, std::move(scope));
  }
}

// The suspending walk of every other code: its operands awaited as Advance asks for them. Operands
// that are neither loops nor calls run in this same step too, each in a frame of its own (up to
// INLINE_FRAMES deep; deeper ones take a step), so a statement around a call costs one step.
Step Evaluator::RunOperands(const Code& code, Scope scope) {
  if (IsCancelled()) co_return NULL_;
  struct Frame {
    const Code* code;
    const Scope* scope;
    const Scope* operandScope;
    Progress progress;
  };
  Frame frames[INLINE_FRAMES];
  frames[0].code = &code;
  frames[0].scope = &scope;
  frames[0].operandScope = &scope;
  size_t top = 0;
  Object operand;
  for (;;) {
    Frame& frame = frames[top];
    const Code* next = Advance(*frame.code, *frame.scope, frame.progress, std::move(operand), frame.operandScope);
    if (!next) {  // this frame's code is done: its value goes to the frame below
      if (top == 0) break;
      operand = std::move(frame.progress.held);
      frame.progress = Progress();  // its own scope ends here, as its step's would
      --top;
      continue;
    }
    const Scope& operandScope = *frame.operandScope;
    if (next->op == Op::CALL && !IsCancelled() && !CallPartsSuspend(*next)) {
      // RunCall's work without a step of its own, for the commonest call: plain parts.
      CallState call;
      const Applied applied = CallPlain(*next, operandScope, call, operand);
      if (applied == Applied::AWAIT) {
        operand = co_await *call.pending;
      } else if (applied == Applied::STEP) {
        operand = co_await RunApply(std::move(call.function), std::move(call.arguments));
      }
    } else if (Suspends(*next)) {
      if (next->op != Op::LOOP && next->op != Op::CALL && top + 1 < INLINE_FRAMES) {
        if (IsCancelled()) {  // as a step of its own would start
          operand = NULL_;
          continue;
        }
        Frame& inner = frames[++top];
        inner.code = next;
        inner.scope = &operandScope;
        inner.operandScope = &operandScope;
        operand = Object();
        continue;
      }
      operand = co_await RunStep(*next, operandScope);
    } else {
      operand = IsCancelled() ? NULL_ : Run(*next, operandScope);  // as Child, without its awaitable
    }
  }
  co_return std::move(frames[0].progress.held);
}

// A for or while loop. Each pass runs body and step, then waits 1 ms of scaled time (at least one
// frame), then tests the condition again. An Error from any part ends the loop as its value.
Step Evaluator::RunLoop(const Code& code, Scope scope) {
  if (IsCancelled()) co_return NULL_;
  Scope loopScope = NewEnclosedEnvironment(scope);
  Object init = AsValue(co_await Child(*code.a, loopScope));
  if (init.IsError()) co_return init;
  Object condition = AsValue(co_await Child(*code.b, loopScope));
  if (condition.IsError()) co_return condition;
  Scope passScope;  // only for bodies that declare: a fresh scope per pass
  bool runs = condition.IsNull() || IsTruthy(condition);  // a NULL condition keeps the loop running
  // Where the general rules take a pass up after its form gave up: the body's first statement not
  // done yet (its size when only the step is left).
  size_t first = 0;
  for (;;) {
    if (IsCancelled() || !runs) co_return NULL_;
    if (code.needsScope) passScope = NewEnclosedEnvironment(loopScope);
    const Scope& pass = code.needsScope ? passScope : loopScope;
    // Parts that cannot suspend run directly (no co_await inside conditional expressions: g++ 12
    // destroys their temporaries early).
    if (code.d) {
      Object result;
      if (Suspends(*code.d)) {
        result = co_await RunStep(*code.d, pass);
      } else {
        result = RunBody(*code.d, pass, first);
      }
      if (result.GetType() == ObjectType::BREAK_OBJ) co_return NULL_;
      if (result.IsError() || result.IsReturnValue()) co_return result;
    }
    if (code.c->op != Op::ABSENT && !IsCancelled()) {  // a stopped step yields NULL; the wait still runs
      Object step;
      if (Suspends(*code.c)) {
        step = co_await RunStep(*code.c, pass);
      } else if (!Shortcuts() || code.c->op != Op::EXPRESSION || !IncrementAtOnce(*code.c->a, pass, nullptr)) {
        step = Run(*code.c, pass);  // (an increment done at once is no Error)
      }
      if (step.IsError()) co_return step;
    }
    first = 0;
    co_await engine::WaitFor(1.0);
    if (IsCancelled()) continue;
    // The pass as one flat form, pass after pass, while it holds (no scope of its own: pass is
    // loopScope).
    int reached = 0;
    if (code.flat && code.integralMisses < 4 && walk_ == Walk::ADAPTIVE) {
      for (;;) {
        reached = FlatPass(code, *loopScope);
        if (reached != PASS_DONE) break;
        co_await engine::WaitFor(1.0);
        if (IsCancelled()) co_return NULL_;
      }
      if (reached == PASS_ENDS) co_return NULL_;
      ++code.integralMisses;
    }
    if (reached > 0) {  // the condition held: the pass goes on from the part that gave up
      first = static_cast<size_t>(reached - 1);
      continue;
    }
    if (!Suspends(*code.b)) {
      const int verdict = Shortcuts() ? IntegralCondition(*code.b, *pass) : -1;
      if (verdict >= 0) {
        runs = verdict == 1;
        continue;
      }
      condition = AsValue(Run(*code.b, pass));
    } else {
      condition = AsValue(co_await RunStep(*code.b, pass));
    }
    if (condition.IsError()) co_return condition;
    runs = condition.IsNull() || IsTruthy(condition);
  }
}

// A loop body's statements from the first one given, in the pass scope; the first marker ends it.
Object Evaluator::RunBody(const Code& body, const Scope& scope, size_t first) {
  if (body.op != Op::BLOCK) return Run(body, scope);
  if (first == 0 && body.flat && body.integralMisses < 4 && Shortcuts()) {
    first = FlatBlock(body, *scope);
    if (first == body.list.size()) return NULL_;
    ++body.integralMisses;
  }
  for (size_t i = first; i < body.list.size(); ++i) {
    const Code* statement = body.list[i];
    if (statement->op == Op::ASSIGN && AssignAtOnce(*statement, scope, nullptr)) continue;  // no marker
    Object result = Run(*statement, scope);
    if (IsMarker(result)) return result;
  }
  return NULL_;
}

// 1 or 0 for a comparison of INT and LONG operands computed without making values, -1 when the
// condition needs the general evaluation.
int Evaluator::IntegralCondition(const Code& condition, Environment& scope) const {
  if (condition.op != Op::INFIX || !condition.flat || condition.integralMisses >= 4) return -1;
  Integral result;
  switch (FlatIntegral(condition, scope, result)) {
    case 1:
    case 2: return result.value != 0;
    default: return -1;
  }
}

bool Evaluator::CallPartsSuspend(const Code& code) const {
  if (Suspends(*code.a)) return true;
  for (const Code* argument : code.list) {
    if (Suspends(*argument)) return true;
  }
  return false;
}

Step Evaluator::RunCall(const Code& code, Scope scope) {
  if (IsCancelled()) co_return NULL_;
  CallState call;
  Object result;
  Applied applied;
  if (!CallPartsSuspend(code)) {
    applied = CallPlain(code, scope, call, result);
  } else {
    Object failure;
    if (!TakeCallPart(co_await Child(*code.a, scope), call.function, failure)) co_return failure;
    call.arguments.reserve(code.list.size());
    for (const Code* argument : code.list) {
      Object value;
      if (argument->op == Op::CALL && !IsCancelled() && !CallPartsSuspend(*argument)) {
        // A call as an argument, without a step of its own (as RunOperands makes it).
        CallState inner;
        const Applied made = CallPlain(*argument, scope, inner, value);
        if (made == Applied::AWAIT) {
          value = co_await *inner.pending;
        } else if (made == Applied::STEP) {
          value = co_await RunApply(std::move(inner.function), std::move(inner.arguments));
        }
      } else {
        value = co_await Child(*argument, scope);
      }
      if (!TakeArgument(std::move(value), call.arguments, failure)) co_return failure;
    }
    applied = CallAtOnce(call.function, call.arguments, result, call.pending);
  }
  switch (applied) {
    case Applied::DONE: co_return result;
    case Applied::AWAIT: co_return co_await *call.pending;  // a flag that did not hold costs nothing but the wait
    case Applied::STEP: break;
  }
  co_return co_await RunApply(std::move(call.function), std::move(call.arguments));
}

Evaluator::Applied Evaluator::CallPlain(const Code& code, const Scope& scope, CallState& call, Object& result) {
  result = CallPartsAtOnce(code, scope, call.function, call.arguments);
  if (!result.IsEmpty()) return Applied::DONE;
  return CallAtOnce(call.function, call.arguments, result, call.pending);
}

Evaluator::Applied Evaluator::CallAtOnce(const Object& function, std::vector<Object>& arguments, Object& result,
                                         std::optional<engine::Task<Object>>& pending) {
  if (function.GetType() == ObjectType::HOST_FUNCTION_OBJ && function.AsHostFunction().completesAtOnce) {
    // No step of its own: the result is there when the call returns.
    const HostFunction& host = function.AsHostFunction();
    if (!FitSignatures(host, arguments)) {
      result = Fail(u"wrong type of arguments");
      return Applied::DONE;
    }
    if (host.direct) {
      result = host.direct(arguments);
      return Applied::DONE;
    }
    engine::Task<Object> call = host.function(std::move(arguments));
    if (call.IsCompleted()) {
      result = call.Result();
      return Applied::DONE;
    }
    pending.emplace(std::move(call));
    return Applied::AWAIT;
  }
  return ApplyAtOnce(function, arguments, result) ? Applied::DONE : Applied::STEP;
}

bool Evaluator::ApplyAtOnce(const Object& value, std::vector<Object>& arguments, Object& result) {
  if (value.GetType() != ObjectType::FUNCTION_OBJ) return false;
  const Function& function = value.AsFunction();
  // Only a lowered body (a declared function's, lowered with its declaration): a body not lowered
  // yet is lowered where RunSketchFunction does, after the parameters.
  if (!function.lowered) return false;
  const Code& lowered = *static_cast<const Code*>(function.lowered.get());
  DirectCallees callees;
  if (Suspends(lowered) && !ResolveDirectCallees(lowered, function, callees)) return false;
  if (!CallBegins()) return false;
  Scope call;
  const Code* body = nullptr;
  Object refused = EnterCall(function, arguments, call, body);
  if (!refused.IsEmpty()) {
    result = std::move(refused);
    return true;
  }
  const Object* outer = directCallees_;  // a host function may apply one more body at once
  directCallees_ = callees.values();
  try {
    result = IsCancelled() ? NULL_ : Run(*body, call);  // as Child
  } catch (...) {
    directCallees_ = outer;
    --callDepth_;
    throw;
  }
  directCallees_ = outer;
  result = LeaveCall(function, std::move(result));
  return true;
}

bool Evaluator::ResolveDirectCallees(const Code& body, const Function& function, DirectCallees& callees) {
  if (body.callees.empty() || walk_ == Walk::SUSPENDING || body.directMisses >= 4) return false;
  // The names are found from the defining scope: the call's own scope adds only parameters and the
  // body's declarations, and no callee's name is among them (Code::callees).
  const Scope scope = function.Env();
  if (!scope) return false;
  for (size_t i = 0; i < body.callees.size(); ++i) {
    const Code& callee = *body.callees[i];
    Object value;
    if (callee.op == Op::IDENTIFIER) {
      value = Identifier(callee, scope);
    } else {
      const Object owner = Identifier(*callee.a, scope);
      if (owner.GetType() == ObjectType::CLASS_OBJ) value = MemberAccess(callee, owner);
    }
    if (value.GetType() != ObjectType::HOST_FUNCTION_OBJ || !value.AsHostFunction().direct) {
      ++body.directMisses;  // a sketch function, a host function that may wait, or no function
      return false;
    }
    callees.Add(std::move(value));
  }
  return true;
}

// A code that may suspend, in a body ApplyAtOnce runs: what its step would do, without a step. Once
// the run is stopped, a step yields NULL as it starts, and so does each operand it then asks for.
Object Evaluator::RunDirect(const Code& code, const Scope& scope) {
  if (IsCancelled()) return NULL_;
  if (code.op == Op::CALL) return CallDirect(code, scope);
  Progress progress;
  Object operand;
  const Scope* operandScope = &scope;
  while (const Code* next = Advance(code, scope, progress, std::move(operand), operandScope)) {
    operand = IsCancelled() ? NULL_ : Run(*next, *operandScope);
  }
  return std::move(progress.held);
}

// A call in a body ApplyAtOnce runs, its callee found before the body began: the work of RunCall and
// CallAtOnce for a host function with a direct operation, in the same order.
Object Evaluator::CallDirect(const Code& code, const Scope& scope) {
  if (!directCallees_) return NULL_;
  const HostFunction& host = directCallees_[code.callee].AsHostFunction();
  // The argument vectors are kept from call to call, one for each call nested in another's arguments.
  if (directArguments_.size() == directDepth_) directArguments_.emplace_back();
  struct Level {
    std::vector<Object>& arguments;
    size_t& depth;
    ~Level() {
      arguments.clear();
      --depth;
    }
  } level{directArguments_[directDepth_++], directDepth_};
  std::vector<Object>& arguments = level.arguments;
  Object failure;
  for (const Code* argument : code.list) {
    if (!TakeArgument(IsCancelled() ? Object(NULL_) : Run(*argument, scope), arguments, failure)) return failure;
  }
  if (!FitSignatures(host, arguments)) return Fail(u"wrong type of arguments");
  return host.direct(arguments);
}

Step Evaluator::RunApply(Object function, std::vector<Object> arguments) {
  switch (function.GetType()) {
    case ObjectType::FUNCTION_OBJ: co_return co_await RunSketchFunction(std::move(function), std::move(arguments));
    case ObjectType::HOST_FUNCTION_OBJ: {
      const HostFunction& host = function.AsHostFunction();
      if (!FitSignatures(host, arguments)) co_return Fail(u"wrong type of arguments");
      engine::Task<Object> call = host.function(std::move(arguments));
      co_return co_await call;
    }
    default:
      co_return Fail(FormatMessage(u"not a function: {0}", {ToString(function.GetType())}));
  }
}

bool Evaluator::CallBegins() {
  const int frame = engine::Time::frameCount();
  if (frame == sliceFrame_ && callsInSlice_ >= CALLS_PER_FRAME) return false;
  if (frame != sliceFrame_) {
    sliceFrame_ = frame;
    callsInSlice_ = 0;
  }
  ++callsInSlice_;
  return true;
}

Object Evaluator::EnterCall(const Function& function, std::vector<Object>& arguments, Scope& call,
                            const Code*& body) {
  Scope env = function.Env();
  if (!env) return Fail(u"function scope has ended");
  if (arguments.size() < function.parameters.size()) {
    throw EvalFailure("too few arguments to function: got " + std::to_string(arguments.size()) + ", want " +
                      std::to_string(function.parameters.size()));
  }
  const auto* lowered = static_cast<const Code*>(function.lowered.get());
  if (function.parameters.empty() && lowered && !lowered->needsScope) {
    // Nothing would be declared in a call scope, nor kept by a function value made in it: the
    // body runs in the defining scope itself, where the names it found last time still hold.
    call = std::move(env);
  } else {
    call = NewEnclosedEnvironment(std::move(env));
  }
  for (size_t i = 0; i < function.parameters.size(); ++i) {
    const FunctionParameter& parameter = function.parameters[i];
    Object declared = call->DeclareInNew(parameter.name, arguments[i], parameter.kind);  // nothing looked up in it yet
    if (declared.IsError()) return declared;
  }
  if (!function.lowered) {
    LoweredCode lowered = Lower(function.body.get());
    function.lowered = std::shared_ptr<const Code>(lowered.arena, lowered.root);
  }
  body = static_cast<const Code*>(function.lowered.get());  // set once, kept while the function lives
  if (++callDepth_ > MAX_CALL_DEPTH) {
    --callDepth_;
    throw EvalFailure("recursion too deep");
  }
  return Object();
}

Object Evaluator::LeaveCall(const Function& function, Object result) {
  --callDepth_;
  if (!result.IsReturnValue()) return result;
  result = result.Unwrapped();
  if (IsNumericKind(function.returnType)) return convertibleParser.ParseNumberType(result, function.returnType);
  if (function.returnType == ObjectType::VOID_OBJ) return NULL_;
  return result;
}

Step Evaluator::RunSketchFunction(Object value, std::vector<Object> arguments) {
  if (!CallBegins()) {
    co_await engine::WaitFor(1.0);
    sliceFrame_ = engine::Time::frameCount();
    callsInSlice_ = 1;
    if (IsCancelled()) co_return NULL_;
  }
  const Function& function = value.AsFunction();
  Scope call;
  const Code* body = nullptr;
  Object refused = EnterCall(function, arguments, call, body);
  if (!refused.IsEmpty()) co_return refused;
  Object result;
  try {
    result = co_await Child(*body, call);
  } catch (...) {
    --callDepth_;
    throw;
  }
  co_return LeaveCall(function, std::move(result));
}

}  // namespace CppInterpreter
