// The sketch evaluator: runs a parsed sketch (any syntax node) in a chain of scopes and yields its
// value. Every evaluation is an awaitable task that completes at once unless a sketch loop paces
// itself (each for/while pass waits 1 ms of scaled time) or a host function waits; so a sketch's
// endless loop leaves the frame loop running, and StopEvaluate stops it at its next pass.
//
// The run loop drives it: one Evaluator and one global Environment per run, libraries added while
// the sketch is parsed, then Evaluate of the program, of "setup();" and of "loop()" again and
// again in that scope. Sketch faults are Error values; the few faults that abort a whole
// evaluation throw EvalFailure (EvalFailure.h). Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "interpreter/ast/Ast.h"
#include "interpreter/builtins/Builtins.h"
#include "interpreter/evaluator/Arithmetic.h"
#include "interpreter/environment/Environment.h"
#include "interpreter/evaluator/Code.h"
#include "interpreter/evaluator/EvalFailure.h"
#include "interpreter/evaluator/Library.h"
#include "interpreter/evaluator/Step.h"
#include "interpreter/lexer/TokenType.h"
#include "interpreter/values/ConvertibleParser.h"
#include "interpreter/values/Function.h"
#include "interpreter/values/HostFunction.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"

namespace CppInterpreter {

class Evaluator {
 public:
  // Sketch calls that may nest; one more raises EvalFailure "recursion too deep".
  static constexpr int32_t MAX_CALL_DEPTH = 256;
  // Levels a tree may have (a parsed one has at most 1024): it bounds the native recursion of the
  // plain walk, while suspending steps hand over through a trampoline and never nest natively.
  static constexpr int32_t MAX_NATIVE_DEPTH = 2048;
  // Code units a String may hold; a longer + or += result is the Error "string too long".
  static constexpr size_t MAX_STRING_LENGTH = 65536;
  // Sketch calls that one frame may run: the next call first gives the frame back, as a loop pass
  // does, so recursion that never reaches a loop still lets time, pause and Stop act. Sized to about
  // a frame's time in Release; a sketch whose loop passes come sooner is timed as ever.
  static constexpr int32_t CALLS_PER_FRAME = 10000;

  Evaluator();
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;

  // Registers a library's class constructors, global names and default objects. A name that is
  // already registered throws EvalFailure and adds nothing of this library.
  void AddLibrary(const Library& library);
  // Cancels for good: every later Evaluate yields NULL at once, a running loop ends at its next pass.
  void StopEvaluate();

  // Evaluates the node (null: absent, NULL) in the scope. The node must live until the task ends.
  engine::Task<Object> Evaluate(const Node* node, std::shared_ptr<Environment> scope);

  // Shared operations.
  static bool IsError(const Object& value) { return value.IsError(); }
  bool IsTruthy(const Object& value) const;
  Object NativeBoolToBooleanObject(bool value) const { return value ? TRUE : FALSE; }
  static std::u16string NewError(std::u16string message) { return message; }
  static std::shared_ptr<Environment> NewEnclosedEnvironment(std::shared_ptr<Environment> outer);
  static ObjectType GetObjectTypeByTokenType(TokenType type);
  Object GetDefaultValue(TokenType type, const std::u16string& literal) const;
  Object GetClassDefaultValue(const std::u16string& className) const;
  // A function value applied to argument values, as a call does.
  engine::Task<Object> ApplyFunction(Object function, std::vector<Object> arguments);
  // The same without a task or a step, for a sketch function whose lowered body cannot suspend
  // (decided when it was lowered: no loop and no call in it), or whose only calls are of host
  // functions with a direct operation (found as the call begins), and a call that may begin in this
  // frame: true with the call's value in result. False, having done nothing, for every other value
  // and call, which ApplyFunction then applies.
  bool ApplyAtOnce(const Object& function, std::vector<Object>& arguments, Object& result);

  // How lowered code is walked. Every walk gives the same results; tests run each case through
  // all of them.
  enum class Walk : uint8_t {
    ADAPTIVE,    // the plain walk where nothing can suspend, with the INT and LONG shortcuts
    GENERAL,     // the same without the shortcuts: every operator by its general rules
    SUSPENDING,  // every code as a suspending step, with the shortcuts
  };
  void SetWalk(Walk walk) { walk_ = walk; }

  const Object TRUE = Boolean{true};
  const Object FALSE = Boolean{false};
  const Object NULL_ = Null{};

 private:
  friend struct FlatMachine;
  using Scope = std::shared_ptr<Environment>;

  // The state of one code's evaluation between its operands (Advance).
  struct Progress {
    uint32_t stage = 0;
    uint32_t index = 0;
    Object held;   // an operand kept for a later stage (ARRAY: the array so far); at the end, the result
    Scope inner;   // IF, SWITCH: the construct's own scope, when it declares
  };
  // Each operator's semantics, written once for both walks: given the value of the operand asked
  // for last (empty at the start), it either names the next operand to evaluate and the scope to
  // run it in, or returns null with the code's result in progress.held. The walks differ only in
  // how they evaluate an operand: the plain one recursively, the suspending one by awaiting it.
  // Inlined into both walks: a call per operand would cost more than most operators.
  [[gnu::always_inline]] inline const Code* Advance(const Code& code, const Scope& scope, Progress& progress,
                                                    Object operand, const Scope*& operandScope);
  bool Suspends(const Code& code) const { return code.maySuspend || walk_ == Walk::SUSPENDING; }

  // The plain recursive walk, for codes that cannot suspend, and for a body ApplyAtOnce runs with
  // its callees found (RunDirect).
  // Cancellation is tested where a plain walk starts (Evaluate, Child): inside one, nothing can
  // cancel, since host functions run only in the suspending walk. Leaves are read inline.
  Object Run(const Code& code, const Scope& scope) {
    if (code.op == Op::CONSTANT) return code.constant;
    if (code.op == Op::IDENTIFIER) return Identifier(code, scope);
    return RunComposite(code, scope);
  }
  Object RunComposite(const Code& code, const Scope& scope);
  // The suspending walk, for codes that may suspend.
  Step RunStep(const Code& code, Scope scope);
  Evaluation Child(const Code& code, const Scope& scope);
  Step RunOperands(const Code& code, Scope scope);
  // Nested codes one RunOperands step runs in frames of its own.
  static constexpr size_t INLINE_FRAMES = 4;

  Step RunLoop(const Code& code, Scope scope);
  Step RunCall(const Code& code, Scope scope);
  bool CallPartsSuspend(const Code& code) const;
  [[gnu::always_inline]] inline Object CallPartsAtOnce(const Code& code, const Scope& scope, Object& function,
                                                      std::vector<Object>& arguments);
  [[gnu::always_inline]] static inline bool TakeCallPart(Object&& value, Object& into, Object& failure);
  [[gnu::always_inline]] static inline bool TakeArgument(Object&& value, std::vector<Object>& arguments, Object& failure);
  // How a call with its callee and arguments known goes on: DONE with its value (ApplyAtOnce, or a
  // host function flagged completesAtOnce whose task ended at once), AWAIT with such a task that
  // still runs, STEP (nothing done) for RunApply.
  enum class Applied : uint8_t { DONE, AWAIT, STEP };
  Applied CallAtOnce(const Object& function, std::vector<Object>& arguments, Object& result,
                     std::optional<engine::Task<Object>>& pending);
  // A call's callee and arguments once evaluated, and a host function's task still running.
  struct CallState {
    Object function;
    std::vector<Object> arguments;
    std::optional<engine::Task<Object>> pending;
  };
  // A call none of whose parts can suspend: its parts (DONE with the first Error), then CallAtOnce.
  Applied CallPlain(const Code& code, const Scope& scope, CallState& call, Object& result);
  // Counts a sketch call in this frame's slice; false, counting nothing, when the slice is full.
  bool CallBegins();
  // A sketch call's start once it may begin (its scope with the parameters, its lowered body, the
  // depth count) and its end; an Error from EnterCall ends the call with it.
  Object EnterCall(const Function& function, std::vector<Object>& arguments, Scope& call,
                   const Code*& body);
  Object LeaveCall(const Function& function, Object result);
  Step RunApply(Object function, std::vector<Object> arguments);
  // The callees found for a body ApplyAtOnce runs; made only as they are found, since most bodies
  // applied at once have none.
  class DirectCallees {
   public:
    DirectCallees() = default;
    DirectCallees(const DirectCallees&) = delete;
    DirectCallees& operator=(const DirectCallees&) = delete;
    ~DirectCallees() {
      for (size_t i = 0; i < count_; ++i) values()[i].~Object();
    }
    void Add(Object value) { new (&storage_[sizeof(Object) * count_++]) Object(std::move(value)); }
    const Object* values() { return std::launder(reinterpret_cast<const Object*>(storage_)); }

   private:
    alignas(Object) unsigned char storage_[sizeof(Object) * MAX_DIRECT_CALLEES];
    size_t count_ = 0;
  };
  // A body's callees (Code::callees) found for ApplyAtOnce: false when one is no host function with
  // a direct operation, or the body has none to find.
  bool ResolveDirectCallees(const Code& body, const Function& function, DirectCallees& callees);
  Object RunDirect(const Code& code, const Scope& scope);
  Object CallDirect(const Code& code, const Scope& scope);
  Step RunSketchFunction(Object function, std::vector<Object> arguments);

  // Operations on evaluated values, shared by both evaluators.
  Object Identifier(const Code& code, const Scope& scope) {
    const Slot& slot = code.slot;
    if (slot.scopeSerial == scope->Serial() && slot.epoch == Environment::BindingEpoch()) return *slot.value;
    return IdentifierNotRemembered(code, scope);
  }
  Object IdentifierNotRemembered(const Code& code, const Scope& scope);
  Object DefaultOf(const Code& code) const;
  bool IncrementAtOnce(const Code& code, const Scope& scope, Object* result);
  bool AssignAtOnce(const Code& code, const Scope& scope, Object* result);
  // The flat form of an INFIX code run on plain numbers: 1 with an arithmetic result in out, 2 with
  // a comparison's truth in out.value, 0 when an operand is no INT or LONG now (the general rules
  // then apply). It has no effects.
  int FlatIntegral(const Code& code, Environment& scope, Integral& out) const;
  // A BLOCK's flat form: its statements up to the first whose value is no INT or LONG now or whose
  // variable does not take it in place; gives how many were done.
  size_t FlatBlock(const Code& block, Environment& scope) const;
  // An INT or LONG literal, variable, or arithmetic INFIX code's flat form, as a plain number.
  bool IntegralValue(const Code& code, Environment& scope, Integral& out) const {
    switch (code.op) {
      case Op::CONSTANT: return IntegralOf(code.constant, out);
      case Op::IDENTIFIER: {
        const Environment::Variable variable = Find(code, scope);
        const Object* value = variable ? Environment::Peek(variable) : nullptr;
        return value && IntegralOf(*value, out);
      }
      case Op::INFIX: return code.flat && code.integralMisses < 4 && FlatIntegral(code, scope, out) == 1;
      default: return false;
    }
  }
  int IntegralCondition(const Code& condition, Environment& scope) const;
  // A LOOP's pass form, run after the pass's wait: PASS_DONE when the condition held and body and
  // step are done, PASS_ENDS when the condition is false; else where the general rules take over
  // (0 the condition, 1 + k the body's statement k, 1 + the body's size the step), all before it done.
  static constexpr int PASS_DONE = -1;
  static constexpr int PASS_ENDS = -2;
  int FlatPass(const Code& loop, Environment& scope) const;
  Object RunBody(const Code& body, const Scope& scope, size_t first = 0);
  Object Prefix(const Code& code, const Object& operand, const Scope& scope);
  Object Infix(const Code& code, const Object& left, const Object& right);
  Object MemberAccess(const Code& code, const Object& left);
  Object Assign(const Code& code, const Object& value, const Scope& scope);
  Object Declare(const Code& code, Object value, const Object* size, const Scope& scope);
  Object MakeFunctionValue(const Code& code, const Scope& scope);
  Object Index(const Object& left, const Object& index) const;
  Object Return(Object value) const;
  Object SwitchLabelMatches(const Object& condition, const Object& label, bool& matches) const;
  bool IsCancelled() const { return cancelled_; }
  // The INT and LONG shortcuts: results computed, and same-kind numbers stored, without the
  // general rules' values and conversions.
  bool Shortcuts() const { return walk_ != Walk::GENERAL; }
  // Finds the variable a code names, through its remembered slot when that still holds.
  Environment::Variable Find(const Code& code, Environment& scope) const {
    const Slot& slot = code.slot;
    if (slot.scopeSerial == scope.Serial() && slot.epoch == Environment::BindingEpoch()) {
      return Environment::Variable{slot.scope, slot.index};
    }
    return FindAgain(code, scope);
  }
  Environment::Variable FindAgain(const Code& code, Environment& scope) const;
  // The value a code names that an assignment may overwrite in place, or null (read-only, refused,
  // or not found).
  Object* WritableOf(const Code& code, Environment& scope) const {
    const Slot& slot = code.slot;
    if (slot.scopeSerial == scope.Serial() && slot.epoch == Environment::BindingEpoch()) return slot.writable;
    const Environment::Variable variable = FindAgain(code, scope);
    return variable ? Environment::Writable(variable) : nullptr;
  }
  bool FitSignatures(const HostFunction& host, std::vector<Object>& arguments) const;

  engine::CancellationTokenSource tokenSource;
  bool cancelled_ = false;
  std::unordered_map<Symbol, Object, Symbol::Hash> externalClassConstructors;
  Builtins builtins;
  ConvertibleParser convertibleParser;
  std::unordered_map<std::u16string, std::function<Object()>> defaultClassValues;
  Walk walk_ = Walk::ADAPTIVE;
  int32_t callDepth_ = 0;
  // The callees of the body ApplyAtOnce runs (CallDirect), or null.
  const Object* directCallees_ = nullptr;
  // CallDirect's argument vectors, one for each level of calls nested in arguments (a deque: a
  // deeper level never moves one in use).
  std::deque<std::vector<Object>> directArguments_;
  size_t directDepth_ = 0;
  // Sketch calls begun in frame sliceFrame_ (see CALLS_PER_FRAME).
  int32_t callsInSlice_ = 0;
  int sliceFrame_ = -1;
};

}  // namespace CppInterpreter
