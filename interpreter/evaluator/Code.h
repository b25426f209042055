// The evaluator's own form of a syntax tree, made once per program and per function body: each
// node with its operator decoded, its literal prebuilt, its name interned and a remembered slot
// for the variable it names, and a flag that says whether anything below it may suspend (a loop,
// or a call that may wait). Subtrees that cannot suspend run in the plain recursive evaluator.
// A tree of Codes lives in one CodeArena and points back at the syntax nodes it came from, which
// the arena's owner keeps alive.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "interpreter/ast/Ast.h"
#include "interpreter/values/Object.h"
#include "interpreter/values/Symbol.h"

namespace CppInterpreter {

class Environment;
class CodeArena;
struct Code;

enum class Op : uint8_t {
  ABSENT,        // an absent node: NULL
  CONSTANT,      // a literal or true/false: `constant`
  IDENTIFIER,
  PREFIX,        // `oper` a PrefixOp, operand a
  POSTFIX,       // `oper` a PrefixOp (++ or -- or another), operand a
  INFIX,         // `oper` a BinaryOp, operands a and b
  AND,           // a && b, short-circuit
  OR,            // a || b, short-circuit
  ASSIGN,        // `oper` an AssignOp, value a
  PROGRAM,       // list
  BLOCK,         // list
  EXPRESSION,    // a
  RETURN,        // a (may be ABSENT)
  BREAK,
  IF,            // conditions in list, blocks in blocks
  SWITCH,        // condition a, labels in list, alternatives in blocks
  LOOP,          // init a, condition b, step c, body d (each may be ABSENT or null for no body)
  INIT,          // value a (null: default), first size b (null: none)
  FUNCTION,      // a function literal; its lowered body a
  CALL,          // callee a, arguments in list
  ARRAY,         // elements in list
  INDEX,         // a[b]
  OTHER,         // a node kind the evaluator does not run: NULL
};

enum class BinaryOp : uint8_t { PLUS, MINUS, MULTIPLY, DIVIDE, REMAINDER, LESS, GREATER, EQUALS, NOT_EQUALS, OTHER };
enum class PrefixOp : uint8_t { BANG, MINUS, INCREMENT, DECREMENT, OTHER };
enum class AssignOp : uint8_t { ASSIGN, PLUS, MINUS, MULTIPLY, DIVIDE, OTHER };

// Where a name was last found: `depth` scopes out, at binding `index`, checked before each use;
// and the binding itself as found from the scope with `scopeSerial`, which holds as long as no
// scope has gained a binding since (`epoch`, Environment::BindingEpoch).
struct Slot {
  uint32_t depth = 0;
  uint32_t index = 0;
  bool known = false;
  uint64_t scopeSerial = 0;
  uint64_t epoch = 0;
  Environment* scope = nullptr;
  // The remembered binding's value, and the same when the name may be assigned in place (not
  // read-only); both hold while the slot does, since a scope's bindings move only when one is added.
  const Object* value = nullptr;
  Object* writable = nullptr;
};

// One step of an INFIX code's flat INT and LONG form, which computes into one accumulator: the
// tree's leaves and operators in evaluation order, a leaf operand read within the step, and a
// stack only where both operands of an operator are subtrees (Evaluator::FlatIntegral). Only the
// last step may be a comparison.
struct IntegralStep;
struct FlatMachine;
// Runs one step: 1 to go on, 2 when a comparison has ended the form, 0 when an operand is no INT
// or LONG now.
using IntegralHandler = int (*)(const IntegralStep& step, FlatMachine& machine);

struct IntegralStep {
  enum Kind : uint8_t {
    LOAD,      // accumulator = operand
    APPLY,     // accumulator = accumulator op operand
    REVERSED,  // accumulator = operand op accumulator
    PUSH,      // the accumulator onto the stack
    POP,       // accumulator = popped op accumulator
    STORE,     // a BLOCK's form: the accumulator into the variable `name` (an ASSIGN code) names
    INCREMENT, // a LOOP's form: the variable `name` (an IDENTIFIER code) names, ++ (number 1) or -- (-1)
    LOAD_APPLY,  // a LOAD of the name `loaded` and the APPLY after it as one step
  };
  // TARGET: a NAME that is the variable the step stores into, read through the store's own slot.
  enum Operand : uint8_t { NONE, NUMBER, NAME, TARGET };
  Kind kind = LOAD;
  Operand operand = NONE;
  BinaryOp op = BinaryOp::OTHER;
  bool isLong = false;         // NUMBER: a LONG literal
  int64_t number = 0;          // NUMBER
  const Code* name = nullptr;  // NAME: the IDENTIFIER code, whose slot remembers the variable
  const Code* loaded = nullptr;  // LOAD_APPLY: the IDENTIFIER code of the left operand
  const Code* target = nullptr;  // an arithmetic step that stores its result too: the ASSIGN code
                                 // (a BLOCK's form makes a STORE after such a step part of it)
  uint8_t statement = 0;          // a BLOCK's form: the statement this step belongs to; a LOOP's:
                                  // 0 the condition, 1 + k the body's statement k, then the step
  IntegralHandler run = nullptr;  // this step's kind, operand and operator, compiled in
};

// The handler of a step by its kind, operand and operator (Evaluator.cpp).
IntegralHandler HandlerOf(const IntegralStep& step);

// Steps a flat form may have, and the height of its stack.
constexpr size_t MAX_FLAT_STEPS = 32;
constexpr size_t MAX_FLAT_BLOCK_STEPS = 128;
constexpr size_t MAX_FLAT_HEIGHT = 8;
// Body statements a LOOP's pass form may have (its step's statement number must fit a step).
constexpr size_t MAX_FLAT_PASS_STATEMENTS = 200;
// Callees a body run at once may have.
constexpr size_t MAX_DIRECT_CALLEES = 16;

struct Code {
  Op op = Op::ABSENT;
  uint8_t oper = 0;
  bool maySuspend = false;
  bool needsScope = false;  // IF, SWITCH, LOOP pass: whether the construct's own statements declare;
                            // BLOCK: whether it declares or makes a function value (a call of a
                            // function with no parameters runs its body in a scope of its own only then)
  bool isConst = false;     // INIT: a read-only declaration
  ObjectType kind = ObjectType::ERROR_OBJ;  // INIT: the declared kind; FUNCTION: the return kind
  Object constant;
  Symbol name;              // IDENTIFIER, ASSIGN, INIT, the operand name of ++ / --, and the member
                            // a `.` INFIX names (INFIX: empty for any other)
  mutable Slot slot;
  mutable uint8_t integralMisses = 0;  // INFIX, BLOCK, LOOP: times the flat form gave up (it stops trying)
  uint8_t flatLength = 0;              // INFIX, BLOCK, LOOP: steps of `flat`
  mutable uint8_t directMisses = 0;    // a body with `callees`: times one was no direct host function
  uint16_t callee = 0;                 // CALL in such a body: its callee's place in the body's `callees`
  std::unique_ptr<IntegralStep[]> flat;  // INFIX made only of INT and LONG literals, names and + - * / %
                                         // (and one comparison at the top): its flat form; a BLOCK of
                                         // plain = stores of such values: theirs with STORE steps; a LOOP
                                         // whose condition is such a comparison, whose body has a form
                                         // (or is empty) and whose step is ++ or -- of a name: one pass
                                         // after its wait (condition, body, step); else null
  const Code* a = nullptr;
  const Code* b = nullptr;
  const Code* c = nullptr;
  const Code* d = nullptr;
  std::vector<const Code*> list;
  std::vector<const Code*> blocks;
  // A function body with no loop whose every call names its callee plainly (a name, or a name's
  // member) and which writes none of those names (declares, assigns, increments; nor is one a
  // parameter): those callee codes. The body runs at once, each call inside its caller, when every
  // callee is a host function with a direct operation (Evaluator::ApplyAtOnce); else empty.
  std::vector<const Code*> callees;
  const Node* node = nullptr;  // the syntax node
  std::weak_ptr<CodeArena> arena;  // FUNCTION: the arena its body lives in
};

// Owns the Codes of one lowered tree.
class CodeArena {
 public:
  Code& New() { return codes_.emplace_back(); }

 private:
  std::deque<Code> codes_;
};

// A lowered tree with its arena; shared by the Functions made from it.
struct LoweredCode {
  std::shared_ptr<CodeArena> arena;
  const Code* root = nullptr;
};

// Lowers a tree (any node, or null for an absent one). Throws EvalFailure for a tree nested
// deeper than the evaluator walks.
LoweredCode Lower(const Node* node);

}  // namespace CppInterpreter
