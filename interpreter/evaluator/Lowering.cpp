// Lowers a syntax tree into Codes (Code.h).
#include <algorithm>
#include <string>
#include <vector>

#include "interpreter/evaluator/Code.h"
#include "interpreter/evaluator/EvalFailure.h"
#include "interpreter/evaluator/Evaluator.h"

namespace CppInterpreter {

namespace {

// Deeper trees than this are refused; parsed trees stay far below it.
constexpr int32_t MAX_LOWERING_DEPTH = Evaluator::MAX_NATIVE_DEPTH;

// Text without a case here, such as <= or a dot, becomes OTHER, which FlatSteps refuses, so an
// expression using it gets no flat form. The flat-form tests compare with REMAINDER, so they rely
// on the arithmetic enumerators being ordered before the comparisons.
BinaryOp BinaryOpOf(const std::u16string& op) {
  if (op == u"+") return BinaryOp::PLUS;
  if (op == u"-") return BinaryOp::MINUS;
  if (op == u"*") return BinaryOp::MULTIPLY;
  if (op == u"/") return BinaryOp::DIVIDE;
  if (op == u"%") return BinaryOp::REMAINDER;
  if (op == u"<") return BinaryOp::LESS;
  if (op == u">") return BinaryOp::GREATER;
  if (op == u"==") return BinaryOp::EQUALS;
  if (op == u"!=") return BinaryOp::NOT_EQUALS;
  return BinaryOp::OTHER;
}

// LowerPostfix uses this mapping too and then narrows it to ++ and --.
PrefixOp PrefixOpOf(const std::u16string& op) {
  if (op == u"!") return PrefixOp::BANG;
  if (op == u"-") return PrefixOp::MINUS;
  if (op == u"++") return PrefixOp::INCREMENT;
  if (op == u"--") return PrefixOp::DECREMENT;
  return PrefixOp::OTHER;
}

// FlattenBlock accepts ASSIGN alone, so a block holding a compound store such as n += 1 gets no
// flat form.
AssignOp AssignOpOf(const std::u16string& op) {
  if (op == u"=") return AssignOp::ASSIGN;
  if (op == u"+=") return AssignOp::PLUS;
  if (op == u"-=") return AssignOp::MINUS;
  if (op == u"*=") return AssignOp::MULTIPLY;
  if (op == u"/=") return AssignOp::DIVIDE;
  return AssignOp::OTHER;
}

// Whether a statement list declares in the scope that runs it (a nested block opens no scope).
bool Declares(const NodeList<StatementPtr>& statements) {
  for (const auto& statement : statements) {
    if (!statement) continue;
    if (statement->Kind() == NodeKind::INIT_STATEMENT) return true;
    // A declaration in a nested block lands in the same running scope, so { { int x; } } counts
    // for the outer list. An if or a loop among the statements is not searched, since its code
    // carries its own needsScope.
    if (statement->Kind() == NodeKind::BLOCK_STATEMENT && Declares(As<BlockStatement>(*statement).statements)) {
      return true;
    }
  }
  return false;
}

bool Declares(const Node* node) { return node && node->Kind() == NodeKind::INIT_STATEMENT; }

// Builds the codes of one tree bottom-up: a code's children are complete before Inherit and the
// flattening steps read them. Codes refer to one another by raw pointers into the arena.
class Lowerer {
 public:
  explicit Lowerer(const std::shared_ptr<CodeArena>& arena) : arena_(*arena), shared_(arena) {}

  // Never gives null, because a null node becomes an ABSENT code; callers dereference children on
  // that promise. depth_ counts the nodes now open, not the total, and a throw leaves through the
  // free Lower below, which discards this object along with its count.
  const Code* Lower(const Node* node) {
    if (++depth_ > MAX_LOWERING_DEPTH) throw EvalFailure("recursion too deep");
    const Code* code = LowerNode(node);
    --depth_;
    return code;
  }

 private:
  // Callers keep the reference while lowering children, which adds more codes, so the arena has to
  // keep the addresses it has given out stable.
  Code& New(Op op, const Node* node) {
    Code& code = arena_.New();
    code.op = op;
    code.node = node;
    return code;
  }

  // Marks the code as suspending when any child may suspend.
  static void Inherit(Code& code) {
    for (const Code* child : {code.a, code.b, code.c, code.d}) {
      if (child && child->maySuspend) code.maySuspend = true;
    }
    // Entries come from LowerAll, so none is null and no test is needed.
    for (const Code* child : code.list) {
      if (child->maySuspend) code.maySuspend = true;
    }
    for (const Code* child : code.blocks) {
      if (child && child->maySuspend) code.maySuspend = true;
    }
  }

  // Keeps positions: a null node yields an ABSENT code rather than a gap, so index i of the result
  // belongs to node i.
  template <typename List>
  std::vector<const Code*> LowerAll(const List& nodes) {
    std::vector<const Code*> codes;
    codes.reserve(nodes.size());
    for (const auto& node : nodes) codes.push_back(Lower(node.get()));
    return codes;
  }

  const Code* Constant(const Node* node, Object value) {
    Code& code = New(Op::CONSTANT, node);
    code.constant = std::move(value);
    return &code;
  }

  const Code* LowerNode(const Node* node) {
    // FlattenPass relies on this code to tell a loop without a step from one whose step has no
    // flat form.
    if (!node) return &New(Op::ABSENT, nullptr);
    switch (node->Kind()) {
      case NodeKind::PROGRAM: return List(Op::PROGRAM, node, As<Program>(*node).statements);
      case NodeKind::BLOCK_STATEMENT: {
        // Comparing the count before and after shows whether a function literal was lowered
        // anywhere beneath the block, however deep: with 2 before and 3 after, the block needs a
        // scope even if it declares nothing itself.
        const size_t functionsBefore = functions_;
        const auto& statements = As<BlockStatement>(*node).statements;
        auto* block = const_cast<Code*>(List(Op::BLOCK, node, statements));
        block->needsScope = functions_ != functionsBefore || Declares(statements);
        // Must come after List, since it reads the flat forms that the statements' values received
        // while being lowered.
        FlattenBlock(*block);
        return block;
      }
      case NodeKind::EXPRESSION_STATEMENT: return Unary(Op::EXPRESSION, node, As<ExpressionStatement>(*node).expression.get());
      // A return without a value has a null child, which Unary turns into an ABSENT code, so a
      // RETURN code has an operand either way.
      case NodeKind::RETURN_STATEMENT: return Unary(Op::RETURN, node, As<ReturnStatement>(*node).returnValue.get());
      case NodeKind::BREAK_STATEMENT: return &New(Op::BREAK, node);
      case NodeKind::INT_LITERAL: return Constant(node, Int{As<IntLiteral>(*node).value});
      case NodeKind::LONG_LITERAL: return Constant(node, Long{As<LongLiteral>(*node).value});
      case NodeKind::UNSIGNED_LONG_LITERAL: return Constant(node, ULong{As<UnsignedLongLiteral>(*node).value});
      case NodeKind::BYTE_LITERAL: return Constant(node, UChar{As<ByteLiteral>(*node).value});
      case NodeKind::CHARACTER_LITERAL: return Constant(node, Char{As<CharacterLiteral>(*node).value});
      case NodeKind::FLOAT_LITERAL: return Constant(node, Float{As<FloatLiteral>(*node).value});
      case NodeKind::DOUBLE_LITERAL: return Constant(node, Double{As<DoubleLiteral>(*node).value});
      case NodeKind::STRING_LITERAL: return Constant(node, MakeString(As<StringLiteral>(*node).value));
      case NodeKind::BOOLEAN_EXPRESSION: return Constant(node, Boolean{As<BooleanExpression>(*node).value});
      case NodeKind::IDENTIFIER: {
        Code& code = New(Op::IDENTIFIER, node);
        // Interning lets names be compared as Symbols, as FlattenBlock and FindDirectCallees do.
        code.name = Symbol::Intern(As<CppInterpreter::Identifier>(*node).value);
        return &code;
      }
      case NodeKind::PREFIX_EXPRESSION: return LowerPrefix(As<PrefixExpression>(*node));
      case NodeKind::POSTFIX_EXPRESSION: return LowerPostfix(As<PostfixExpression>(*node));
      case NodeKind::INFIX_EXPRESSION: return LowerInfix(As<InfixExpression>(*node));
      case NodeKind::ASSIGN_STATEMENT: return LowerAssign(As<AssignStatement>(*node));
      case NodeKind::IF_EXPRESSION: return LowerIf(As<IfExpression>(*node));
      case NodeKind::SWITCH_EXPRESSION: return LowerSwitch(As<SwitchExpression>(*node));
      case NodeKind::ITERATION_EXPRESSION: return LowerLoop(As<IterationExpression>(*node));
      case NodeKind::INIT_STATEMENT: return LowerInit(As<InitStatement>(*node));
      case NodeKind::FUNCTION_LITERAL_EXPRESSION: return LowerFunction(As<FunctionLiteralExpression>(*node));
      case NodeKind::CALL_EXPRESSION: return LowerCall(As<CallExpression>(*node));
      case NodeKind::ARRAY_LITERAL: return List(Op::ARRAY, node, As<ArrayLiteral>(*node).elements);
      case NodeKind::INDEX_EXPRESSION: {
        const auto& index = As<IndexExpression>(*node);
        Code& code = New(Op::INDEX, node);
        code.a = Lower(index.left.get());
        code.b = Lower(index.index.get());
        Inherit(code);
        return &code;
      }
      default: return &New(Op::OTHER, node);
    }
  }

  template <typename Children>
  const Code* List(Op op, const Node* node, const Children& children) {
    Code& code = New(op, node);
    code.list = LowerAll(children);
    Inherit(code);
    return &code;
  }

  const Code* Unary(Op op, const Node* node, const Node* child) {
    Code& code = New(op, node);
    code.a = Lower(child);
    Inherit(code);
    return &code;
  }

  // The name an operand of ++ or -- stands for, when it is a plain identifier.
  static Symbol OperandName(const Expression* operand) {
    // An operand such as a[0] gives the empty Symbol, and CollectCallees tests for it before
    // recording a written name.
    if (!operand || operand->Kind() != NodeKind::IDENTIFIER) return Symbol();
    return Symbol::Intern(As<CppInterpreter::Identifier>(*operand).value);
  }

  const Code* LowerPrefix(const PrefixExpression& prefix) {
    Code& code = New(Op::PREFIX, &prefix);
    code.oper = static_cast<uint8_t>(PrefixOpOf(prefix.op));
    code.a = Lower(prefix.right.get());
    // The name is set for ! and - as well, so CollectCallees also counts -x as a write of x. The
    // effect is just that a body calling x is not run at once.
    code.name = OperandName(prefix.right.get());
    Inherit(code);
    return &code;
  }

  const Code* LowerPostfix(const PostfixExpression& postfix) {
    Code& code = New(Op::POSTFIX, &postfix);
    PrefixOp op = PrefixOpOf(postfix.op);
    // ! and - have no postfix meaning, so they must not keep the value they have as prefix
    // operators.
    if (op != PrefixOp::INCREMENT && op != PrefixOp::DECREMENT) op = PrefixOp::OTHER;
    code.oper = static_cast<uint8_t>(op);
    code.a = Lower(postfix.left.get());
    code.name = OperandName(postfix.left.get());
    Inherit(code);
    return &code;
  }

  const Code* LowerInfix(const InfixExpression& infix) {
    // && and || get codes of their own; FlatSteps takes INFIX alone, so they stay out of flat
    // forms.
    Op op = infix.op == u"&&" ? Op::AND : infix.op == u"||" ? Op::OR : Op::INFIX;
    Code& code = New(op, &infix);
    code.oper = static_cast<uint8_t>(BinaryOpOf(infix.op));
    code.a = Lower(infix.left.get());
    code.b = Lower(infix.right.get());
    // For obj.value this records value on the INFIX code itself, and CollectCallees uses a
    // non-empty name to recognise a member callee such as tool.twice(x). In obj.5 the right side
    // is no identifier and the name is left unset.
    if (op == Op::INFIX && infix.op == u"." && code.b->op == Op::IDENTIFIER) code.name = code.b->name;
    Inherit(code);
    if (op == Op::INFIX) Flatten(code);
    return &code;
  }

  // Gives an INFIX code its flat INT and LONG form when its whole subtree has one; the operand
  // codes then drop theirs, which only the whole tree's walk would read.
  static void Flatten(Code& code) {
    // For a + b * 2 the steps are LOAD b, APPLY * 2, REVERSED + a; Fuse then joins the first two,
    // so two steps are kept. Both limits are tested before fusing, and a refusal returns before
    // anything is changed, leaving the operands their own forms.
    std::vector<IntegralStep> steps;
    size_t height = 0;
    size_t highest = 0;
    if (!FlatSteps(code, true, steps, height, highest) || steps.size() > MAX_FLAT_STEPS || highest > MAX_FLAT_HEIGHT) {
      return;
    }
    for (const Code* operand : {code.a, code.b}) {
      auto& inner = const_cast<Code&>(*operand);  // made by this lowerer, in its arena
      // FlatSteps reads op, oper and the children rather than flat, so an enclosing expression can
      // still build its form after this reset.
      inner.flat.reset();
      inner.flatLength = 0;
    }
    Fuse(steps);
    // Handlers are chosen after fusing, because Fuse changes the kind of a step.
    for (IntegralStep& step : steps) step.run = HandlerOf(step);
    code.flat = std::make_unique<IntegralStep[]>(steps.size());
    std::copy(steps.begin(), steps.end(), code.flat.get());
    code.flatLength = static_cast<uint8_t>(steps.size());
  }

  // A name's LOAD and the APPLY that follows it become one LOAD_APPLY step (reads have no effects,
  // so reading the two operands in one step keeps what the form does).
  static void Fuse(std::vector<IntegralStep>& steps) {
    // kept never runs ahead of i, so the vector is compacted in place.
    size_t kept = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      IntegralStep step = steps[i];
      // A literal's LOAD is left alone, because loaded points to a name's code: 1 + a stays LOAD
      // 1, APPLY + a.
      if (step.kind == IntegralStep::LOAD && step.operand == IntegralStep::NAME && i + 1 < steps.size() &&
          steps[i + 1].kind == IntegralStep::APPLY) {
        const Code* loaded = step.name;
        // The APPLY step supplies the operator and the right operand, and ++i skips it so that it
        // is not copied a second time.
        step = steps[++i];
        step.kind = IntegralStep::LOAD_APPLY;
        step.loaded = loaded;
      }
      steps[kept++] = step;
    }
    steps.resize(kept);
  }

  // Gives a BLOCK made only of plain = stores of INT and LONG values (literals, names, arithmetic
  // flat forms) one flat form: each value's steps, the last one storing the value (after a leaf's
  // LOAD, a STORE), marked with its statement.
  static void FlattenBlock(Code& block) {
    // Statement indexes are stored in a uint8_t, so at most 255 statements are taken, numbered 0
    // to 254.
    if (block.list.empty() || block.list.size() > 255) return;
    std::vector<IntegralStep> steps;
    for (size_t i = 0; i < block.list.size(); ++i) {
      const Code& statement = *block.list[i];
      if (statement.op != Op::ASSIGN || statement.oper != static_cast<uint8_t>(AssignOp::ASSIGN)) return;
      const Code& value = *statement.a;
      const size_t first = steps.size();
      if (value.op == Op::INFIX) {
        // The last step of a form carries the outermost operator, also after fusing, so its op
        // tells arithmetic from comparison. A comparison yields a truth value, not an INT or LONG
        // to store.
        if (!value.flat || value.flat[value.flatLength - 1].op > BinaryOp::REMAINDER) return;  // no comparison
        // The steps are copied, so the value keeps its own form beside the block's.
        steps.insert(steps.end(), value.flat.get(), value.flat.get() + value.flatLength);
      } else {
        IntegralStep load;
        if (!IsLeaf(value) || !LeafOperand(value, load)) return;
        steps.push_back(load);
      }
      // Only a bare leaf ends in a LOAD, since an INFIX form ends with the step that applies its
      // operator. So n = 5 becomes LOAD and STORE, while n = n + 1 becomes a single LOAD_APPLY
      // whose target is the statement.
      if (steps.back().kind == IntegralStep::LOAD) {
        IntegralStep store;
        store.kind = IntegralStep::STORE;
        store.operand = IntegralStep::NONE;
        store.name = &statement;
        steps.push_back(store);
      } else {
        IntegralStep& last = steps.back();
        last.target = &statement;  // the last arithmetic step stores its result
        // In s = s + i * 2 the last step is REVERSED with operand s, the very name being stored,
        // so its operand is marked TARGET.
        if (last.operand == IntegralStep::NAME && last.name->name == statement.name) last.operand = IntegralStep::TARGET;
      }
      for (size_t k = first; k < steps.size(); ++k) steps[k].statement = static_cast<uint8_t>(i);
      // Nothing has been written to the block yet, so this return and the earlier ones leave it
      // without a flat form.
      if (steps.size() > MAX_FLAT_BLOCK_STEPS) return;
    }
    // The copied steps carry handlers picked for the value alone; a target or operand may have
    // changed since, so handlers are picked anew.
    for (IntegralStep& step : steps) step.run = HandlerOf(step);
    block.flat = std::make_unique<IntegralStep[]>(steps.size());
    std::copy(steps.begin(), steps.end(), block.flat.get());
    block.flatLength = static_cast<uint8_t>(steps.size());
  }

  // Gives a LOOP the flat form of a pass after its wait: the condition's steps (a comparison), the
  // body's (statements numbered from 1), and the step, if any, as one INCREMENT.
  static void FlattenPass(Code& loop) {
    // Reads needsScope and the lowered parts, so LowerLoop calls it last. For a condition i < 3, a
    // body k = k + i and a step i++, the form is a LOAD_APPLY numbered 0, a LOAD_APPLY storing k
    // numbered 1 and an INCREMENT numbered 2.
    const Code& condition = *loop.b;
    if (loop.needsScope || condition.op != Op::INFIX || !condition.flat ||
        condition.flat[condition.flatLength - 1].op <= BinaryOp::REMAINDER) {
      return;
    }
    // An empty body has a null d and is accepted. The statement count is capped because the
    // increment takes the number after the last body statement, in the same uint8_t.
    if (loop.d && (!loop.d->flat || loop.d->list.size() > MAX_FLAT_PASS_STATEMENTS)) return;
    const Code& change = *loop.c;
    const Code* increment = nullptr;  // none for a loop without a step
    if (change.op != Op::ABSENT) {
      // i++ and ++i are treated alike, since the value of the step expression is not kept.
      if (change.op != Op::EXPRESSION || (change.a->op != Op::PREFIX && change.a->op != Op::POSTFIX)) return;
      increment = change.a;
      const auto op = static_cast<PrefixOp>(increment->oper);
      // Refuses steps such as -i and a[0]++, which are PREFIX or POSTFIX codes too.
      if ((op != PrefixOp::INCREMENT && op != PrefixOp::DECREMENT) || increment->a->op != Op::IDENTIFIER) return;
    }
    std::vector<IntegralStep> steps(condition.flat.get(), condition.flat.get() + condition.flatLength);
    for (IntegralStep& step : steps) step.statement = 0;
    if (loop.d) {
      for (const IntegralStep *step = loop.d->flat.get(), *end = step + loop.d->flatLength; step != end; ++step) {
        steps.push_back(*step);
        // Number 0 belongs to the condition, so body statement 0 becomes 1.
        steps.back().statement = static_cast<uint8_t>(step->statement + 1);
      }
    }
    if (increment) {
      IntegralStep step;
      step.kind = IntegralStep::INCREMENT;
      step.name = increment->a;
      step.number = static_cast<PrefixOp>(increment->oper) == PrefixOp::INCREMENT ? 1 : -1;
      // Two body statements take 1 and 2, so the increment gets 3; with an empty body it gets 1.
      step.statement = static_cast<uint8_t>((loop.d ? loop.d->list.size() : 0) + 1);
      step.run = HandlerOf(step);
      steps.push_back(step);
    }
    // flatLength is a uint8_t and could not hold a greater count.
    if (steps.size() > 255) return;
    loop.flat = std::make_unique<IntegralStep[]>(steps.size());
    std::copy(steps.begin(), steps.end(), loop.flat.get());
    loop.flatLength = static_cast<uint8_t>(steps.size());
  }

  // A leaf as a step's operand: an INT or LONG literal or a name.
  static bool LeafOperand(const Code& code, IntegralStep& step) {
    if (code.op == Op::IDENTIFIER) {
      step.operand = IntegralStep::NAME;
      step.name = &code;
      return true;
    }
    if (code.op != Op::CONSTANT) return false;
    // The operand is set before the constant's type is known; on a false result the callers drop
    // the step. Literals other than INT and LONG are refused, and with them the whole form.
    step.operand = IntegralStep::NUMBER;
    if (code.constant.GetType() == ObjectType::INT_OBJ) {
      step.number = code.constant.AsInt();
    } else if (code.constant.GetType() == ObjectType::LONG_OBJ) {
      step.number = code.constant.AsLong();
      step.isLong = true;
    } else {
      return false;
    }
    return true;
  }

  // Goes by the op alone, so a STRING constant is a leaf as well; LeafOperand makes the test of
  // type.
  static bool IsLeaf(const Code& code) { return code.op == Op::IDENTIFIER || code.op == Op::CONSTANT; }

  // The steps that leave the code's value in the accumulator; false when it has no flat form (its
  // left operand is always computed before its right one).
  static bool FlatSteps(const Code& code, bool top, std::vector<IntegralStep>& steps, size_t& height, size_t& highest) {
    // Cuts the walk short once the limit is passed; Flatten makes the final test on the full
    // count.
    if (steps.size() > MAX_FLAT_STEPS) return false;
    IntegralStep step;
    if (IsLeaf(code)) {
      if (!LeafOperand(code, step)) return false;
      steps.push_back(step);
      return true;
    }
    if (code.op != Op::INFIX) return false;
    step.op = static_cast<BinaryOp>(code.oper);
    // A comparison is allowed just at the top, because in (a < b) + 1 its truth value would have
    // to feed further integer arithmetic.
    if (step.op == BinaryOp::OTHER || (step.op > BinaryOp::REMAINDER && !top)) return false;
    if (IsLeaf(*code.b)) {
      // A leaf read after the left operand; reading has no effects, so the order is kept.
      if (!FlatSteps(*code.a, false, steps, height, highest) || !LeafOperand(*code.b, step)) return false;
      step.kind = IntegralStep::APPLY;
    } else if (IsLeaf(*code.a)) {
      // The right side is computed first and the left leaf becomes the operand: 10 - a * 2 gives
      // LOAD a, APPLY * 2, REVERSED - 10, with the accumulator as the right-hand side. Reading the
      // left leaf late changes nothing, as the right side's steps write no names.
      if (!FlatSteps(*code.b, false, steps, height, highest) || !LeafOperand(*code.a, step)) return false;
      step.kind = IntegralStep::REVERSED;
    } else {
      // Both sides need the accumulator, so the left result is pushed meanwhile: a * b - c * d
      // gives LOAD a, APPLY * b, PUSH, LOAD c, APPLY * d, POP -. height is the number of values
      // pushed now and highest its peak, here 1.
      if (!FlatSteps(*code.a, false, steps, height, highest)) return false;
      IntegralStep push;
      push.kind = IntegralStep::PUSH;
      steps.push_back(push);
      highest = std::max(highest, ++height);
      if (!FlatSteps(*code.b, false, steps, height, highest)) return false;
      --height;
      step.kind = IntegralStep::POP;
    }
    steps.push_back(step);
    return true;
  }

  const Code* LowerAssign(const AssignStatement& assign) {
    Code& code = New(Op::ASSIGN, &assign);
    code.oper = static_cast<uint8_t>(AssignOpOf(assign.assignOperator));
    code.name = Symbol::Intern(assign.name ? assign.name->value : std::u16string());
    code.a = Lower(assign.value.get());
    Inherit(code);
    return &code;
  }

  const Code* LowerIf(const IfExpression& ifNode) {
    Code& code = New(Op::IF, &ifNode);
    code.list = LowerAll(ifNode.conditions);
    code.blocks = LowerAll(ifNode.consequences);
    // One declaring branch is enough to mark the whole IF. Functions made in a branch are not
    // counted here; the branch's own BLOCK code notes those.
    for (const auto& block : ifNode.consequences) {
      if (block && Declares(block->statements)) code.needsScope = true;
    }
    Inherit(code);
    return &code;
  }

  const Code* LowerSwitch(const SwitchExpression& switchNode) {
    Code& code = New(Op::SWITCH, &switchNode);
    code.a = Lower(switchNode.condition.get());
    code.list = LowerAll(switchNode.cases);
    code.blocks = LowerAll(switchNode.alternatives);
    // The flag covers the switch as a whole, whichever alternative declares.
    for (const auto& block : switchNode.alternatives) {
      if (block && Declares(block->statements)) code.needsScope = true;
    }
    Inherit(code);
    return &code;
  }

  const Code* LowerLoop(const IterationExpression& loop) {
    Code& code = New(Op::LOOP, &loop);
    code.a = Lower(loop.initStatement.get());
    code.b = Lower(loop.condition.get());
    code.c = Lower(loop.change.get());
    const BlockStatement* body = loop.iterationBlockStatement.get();
    // Unlike the other parts, an empty or missing body gives null instead of an ABSENT code, and
    // both Inherit and FlattenPass test d for that.
    code.d = body && !body->statements.empty() ? Lower(body) : nullptr;
    // Concerns what a pass itself declares, so a declaration in the init part is not counted.
    code.needsScope = (body && Declares(body->statements)) || Declares(loop.change.get());
    Inherit(code);
    // A loop waits as it goes, so it may suspend even when none of its children does.
    code.maySuspend = true;
    FlattenPass(code);
    return &code;
  }

  const Code* LowerInit(const InitStatement& init) {
    Code& code = New(Op::INIT, &init);
    code.name = Symbol::Intern(init.name ? init.name->value : std::u16string());
    code.isConst = init.name && init.name->isConst;
    code.kind = Evaluator::GetObjectTypeByTokenType(init.token.type);
    // A missing initialiser leaves null rather than an ABSENT code, which sets int x; apart from a
    // declaration with a value.
    code.a = init.value ? Lower(init.value.get()) : nullptr;
    // Only the first dimension is lowered: int a[2][2] passes on the first 2, while int a[] leaves
    // b unset.
    if (!init.arraySizeByDimension.empty() && init.arraySizeByDimension.front()) {
      code.b = Lower(init.arraySizeByDimension.front().get());
    }
    Inherit(code);
    return &code;
  }

  const Code* LowerFunction(const FunctionLiteralExpression& function) {
    Code& code = New(Op::FUNCTION, &function);
    // Counted before the body is lowered: the body's own BLOCK then starts from the raised count
    // and reacts to nested functions alone, while the blocks around this function see the change.
    ++functions_;
    code.kind = Evaluator::GetObjectTypeByTokenType(function.returnType);
    code.a = Lower(function.body.get());
    code.arena = shared_;
    // Parameters count as written from the start, so a call to a name that is also a parameter
    // keeps the body from running at once.
    std::vector<Symbol> written;
    for (const Parameter& parameter : function.parameters) {
      written.push_back(Symbol::Intern(parameter.name ? parameter.name->value : std::u16string()));
    }
    FindDirectCallees(const_cast<Code&>(*code.a), std::move(written));
    return &code;  // the body runs only when called
  }

  // A body's callees when it may run at once (Code::callees), each call numbered by its callee.
  static void FindDirectCallees(Code& body, std::vector<Symbol> written) {
    std::vector<const Code*> callees;
    std::vector<Symbol> calleeNames;
    // A body that cannot suspend needs no list of callees. After a refusal callees is left unset,
    // though some calls may already carry numbers.
    if (!body.maySuspend || !CollectCallees(&body, callees, calleeNames, written)) return;
    // Checked after the whole walk, because a write may follow the call in the text, as in
    // twice(1); twice = 2;.
    for (Symbol name : calleeNames) {
      if (std::find(written.begin(), written.end(), name) != written.end()) return;
    }
    body.callees = std::move(callees);  // not empty: a body that may suspend and has no loop calls
  }

  // Walks depth first and returns false at the first thing that rules out running at once: a loop,
  // a callee of another shape, or one call too many. The lists may then be half filled, and
  // FindDirectCallees drops them.
  static bool CollectCallees(const Code* code, std::vector<const Code*>& callees, std::vector<Symbol>& calleeNames,
                             std::vector<Symbol>& written) {
    if (!code) return true;
    switch (code->op) {
      case Op::LOOP: return false;
      case Op::FUNCTION: return true;  // its body runs only when called
      case Op::CALL: {
        const Code& callee = *code->a;
        if (callee.op == Op::IDENTIFIER) {
          calleeNames.push_back(callee.name);
        } else if (callee.op == Op::INFIX && callee.name != Symbol() && callee.a->op == Op::IDENTIFIER) {
          // For tool.twice(x) the name that must stay unwritten is tool, the object on the left. A
          // longer chain such as a.b.c(x) is refused, because its left side is not an identifier.
          calleeNames.push_back(callee.a->name);
        } else {
          return false;
        }
        if (callees.size() == MAX_DIRECT_CALLEES) return false;
        // The number is the call's index in callees, taken before the arguments are walked: in
        // twice(twice(1)) the outer call gets 0 and the inner one 1.
        const_cast<Code*>(code)->callee = static_cast<uint16_t>(callees.size());
        callees.push_back(&callee);
        for (const Code* argument : code->list) {
          if (!CollectCallees(argument, callees, calleeNames, written)) return false;
        }
        return true;
      }
      case Op::ASSIGN:
      case Op::INIT: written.push_back(code->name); break;
      case Op::PREFIX:
      case Op::POSTFIX:
        if (code->name != Symbol()) written.push_back(code->name);
        break;
      default: break;
    }
    for (const Code* child : {code->a, code->b, code->c, code->d}) {
      if (!CollectCallees(child, callees, calleeNames, written)) return false;
    }
    for (const std::vector<const Code*>* children : {&code->list, &code->blocks}) {
      for (const Code* child : *children) {
        if (!CollectCallees(child, callees, calleeNames, written)) return false;
      }
    }
    return true;
  }

  const Code* LowerCall(const CallExpression& call) {
    Code& code = New(Op::CALL, &call);
    code.a = Lower(call.function.get());
    code.list = LowerAll(call.arguments);
    // Set without Inherit, since a call counts as suspending whatever its children do. The callees
    // list is what still lets a body made of such calls run at once.
    code.maySuspend = true;
    return &code;
  }

  CodeArena& arena_;
  // Weak, because FUNCTION codes keep a copy and live in that same arena; a shared reference would
  // keep the arena alive through itself.
  std::weak_ptr<CodeArena> shared_;
  int32_t depth_ = 0;
  size_t functions_ = 0;  // FUNCTION codes made so far
};

}  // namespace

// The result has to be kept as a whole, since root points into arena. The codes also hold pointers
// to their nodes, so the tree must stay alive while those are used. A null tree gives an ABSENT
// root, and one that is too deep throws EvalFailure.
LoweredCode Lower(const Node* node) {
  LoweredCode lowered;
  lowered.arena = std::make_shared<CodeArena>();
  Lowerer lowerer(lowered.arena);
  lowered.root = lowerer.Lower(node);
  return lowered;
}

}  // namespace CppInterpreter
