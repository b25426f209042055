/*
 * Exercises scopes through their public calls: declaring with conversion, shadowing, assigning
 * outward, read-only names, array conversion, resolved variables and the binding epoch. Each test
 * starts from an empty global scope and hangs inner scopes on it with Enclosed, as blocks and
 * calls would. Refusals are checked twice, by the message of the returned Error and by what the
 * name reads afterwards. The message texts are compared whole, so a change of wording in the scope
 * or the converter shows up here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interpreter/environment/Environment.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/Function.h"

namespace CppInterpreter {
namespace {

using T = ObjectType;

std::string Text(const Object& value) { return ToUtf8(value.Inspect()); }

// The test framework builds a new fixture for every test, so names declared in one test are not
// seen by another.
class EnvironmentTest : public testing::Test {
 protected:
  std::shared_ptr<Environment> global = std::make_shared<Environment>();

  // The new scope shares ownership of its outer scope, so a chain written as
  // Enclosed(Enclosed(global)) keeps its middle scope alive.
  std::shared_ptr<Environment> Enclosed(std::shared_ptr<Environment> outer) {
    auto inner = std::make_shared<Environment>();
    inner->outer = std::move(outer);
    return inner;
  }
};

// The returned value is the stored one, after conversion: 3.7 gives 3 and 7 gives true. A void
// variable takes the string as it is.
TEST_F(EnvironmentTest, DeclareConvertsToTheDeclaredKind) {
  Object stored = global->Declare(u"x", Double{3.7}, T::INT_OBJ);
  EXPECT_TRUE(stored.IsIdentical(Int{3}));
  EXPECT_TRUE(global->Get(u"x").IsIdentical(Int{3}));
  EXPECT_TRUE(global->Declare(u"b", Int{7}, T::BOOLEAN_OBJ).IsIdentical(Boolean{true}));
  EXPECT_TRUE(global->Declare(u"v", MakeString(u"any"), T::VOID_OBJ).GetType() == T::STRING_OBJ);
}

// All cases reuse one name. That works only because a refusal leaves no binding: a leftover would
// make the next case fail with "already declared" in place of its own message.
TEST_F(EnvironmentTest, RefusedDeclarationsReportAndDeclareNothing) {
  struct Refusal {
    const char* what;
    Object value;
    ObjectType kind;
    const char* message;
  };
  const Refusal refusals[] = {
      {"number as String", Int{5}, T::STRING_OBJ, "invalid conversion from 'INT_OBJ' to 'STRING_OBJ'"},
      {"string as int", MakeString(u"5"), T::INT_OBJ, "invalid conversion from 'STRING_OBJ' to 'INT_OBJ'"},
      {"number as object", Int{5}, T::CLASS_OBJ, "invalid conversion from 'INT_OBJ' to 'CLASS_OBJ'"},
      {"kind without conversion", Int{5}, T::ARRAY_OBJ, "invalid data type : 'ARRAY_OBJ'"},
      {"out of range", Int{300}, T::UCHAR_OBJ, "value 300 is too large or too small for UCHAR_OBJ"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    Object result = global->Declare(u"refused", r.value, r.kind);
    // Guards the next line, which reads the result as an Error.
    ASSERT_TRUE(result.IsError());
    EXPECT_EQ(ToUtf8(result.AsError().message), r.message);
    EXPECT_EQ(ToUtf8(global->Get(u"refused").AsError().message), "'refused' was not declared in this scope");
  }
}

// The second value would convert without trouble, so the refusal can come only from the duplicate
// name.
TEST_F(EnvironmentTest, RedeclarationInTheSameScopeKeepsTheFirstValue) {
  global->Declare(u"x", Int{1}, T::INT_OBJ);
  Object second = global->Declare(u"x", Int{2}, T::INT_OBJ);
  ASSERT_TRUE(second.IsError());
  EXPECT_EQ(ToUtf8(second.AsError().message), "'x' was already declared in this scope");
  EXPECT_TRUE(global->Get(u"x").IsIdentical(Int{1}));
  // Names are case-sensitive.
  EXPECT_FALSE(global->Declare(u"X", Int{3}, T::INT_OBJ).IsError());
}

TEST_F(EnvironmentTest, InnerDeclarationShadowsAndLeavesTheOuterAlone) {
  global->Declare(u"x", Int{1}, T::INT_OBJ);
  auto block = Enclosed(global);
  EXPECT_FALSE(block->Declare(u"x", MakeString(u"inner"), T::STRING_OBJ).IsError());
  EXPECT_EQ(Text(block->Get(u"x")), "inner");
  // Set must stop at the block's own x. Had it gone on to the outer Int, the string would have
  // been refused.
  EXPECT_FALSE(block->Set(u"x", MakeString(u"changed")).IsError());
  // Drops the block, as leaving it would, before the outer x is read.
  block.reset();
  EXPECT_TRUE(global->Get(u"x").IsIdentical(Int{1}));
}

// The two inner scopes have no names of their own, so the assignment passes both, and the
// variable's Int kind turns 2.9 into 2 in the global scope.
TEST_F(EnvironmentTest, SetWalksOutwardAndConvertsToTheHeldKind) {
  global->Declare(u"count", Int{0}, T::INT_OBJ);
  auto pass = Enclosed(Enclosed(global));
  Object stored = pass->Set(u"count", Float{2.9f});
  EXPECT_TRUE(stored.IsIdentical(Int{2}));
  EXPECT_TRUE(global->Get(u"count").IsIdentical(Int{2}));
  EXPECT_TRUE(pass->Get(u"count").IsIdentical(Int{2}));
}

// Covers both ways a conversion can fail, a kind that does not convert and a number out of range:
// 1e10 is far above the int maximum of 2147483647. Either way 5 must still be there afterwards.
TEST_F(EnvironmentTest, RefusedAssignmentsKeepTheOldValue) {
  global->Declare(u"n", Int{5}, T::INT_OBJ);
  Object refused = global->Set(u"n", MakeString(u"five"));
  ASSERT_TRUE(refused.IsError());
  EXPECT_EQ(ToUtf8(refused.AsError().message), "invalid conversion from 'STRING_OBJ' to 'INT_OBJ'");
  EXPECT_TRUE(global->Get(u"n").IsIdentical(Int{5}));

  Object tooBig = global->Set(u"n", Double{1e10});
  ASSERT_TRUE(tooBig.IsError());
  EXPECT_EQ(ToUtf8(tooBig.AsError().message), "value 10000000000 is too large or too small for INT_OBJ");
  EXPECT_TRUE(global->Get(u"n").IsIdentical(Int{5}));

  // Assigning to an unknown name never declares it, which the Get afterwards confirms.
  Object unknown = global->Set(u"missing", Int{1});
  ASSERT_TRUE(unknown.IsError());
  EXPECT_EQ(ToUtf8(unknown.AsError().message), "'missing' was not declared in this scope");
  EXPECT_EQ(ToUtf8(global->Get(u"missing").AsError().message), "'missing' was not declared in this scope");
}

// A variable's kind is that of the value it holds. Once the String variable has taken the Int 5 it
// behaves as an int variable, so 1.5 is cut to 1 instead of being stored as it comes.
TEST_F(EnvironmentTest, StringVariablesTakeWhateverIsAssigned) {
  global->Declare(u"s", MakeString(u"text"), T::STRING_OBJ);
  EXPECT_TRUE(global->Set(u"s", Int{5}).IsIdentical(Int{5}));
  EXPECT_TRUE(global->Get(u"s").IsIdentical(Int{5}));  // the variable now holds a number
  EXPECT_TRUE(global->Set(u"s", Float{1.5f}).IsIdentical(Int{1}));  // ...and converts like one
}

// The assignment comes from an inner scope, so the refusal has to come from the scope that owns
// the name, not the one Set was called on.
TEST_F(EnvironmentTest, ReadOnlyNamesRefuseAssignment) {
  global->DeclareConst(u"LED_PIN", Int{13}, T::INT_OBJ);
  Object refused = Enclosed(global)->Set(u"LED_PIN", Int{5});
  ASSERT_TRUE(refused.IsError());
  EXPECT_EQ(ToUtf8(refused.AsError().message), "assignment of read-only variable LED_PIN");
  EXPECT_TRUE(global->Get(u"LED_PIN").IsIdentical(Int{13}));
}

// Follows one name through three states: marked read-only with its declaration refused, then
// declared by a later call, then refusing assignment as any constant does.
TEST_F(EnvironmentTest, ARefusedConstantStaysReadOnly) {
  global->Declare(u"x", Int{1}, T::INT_OBJ);
  auto scope = Enclosed(global);
  // The string cannot become an int, but the mark was recorded before the conversion was tried.
  EXPECT_TRUE(scope->DeclareConst(u"x", MakeString(u"bad"), T::INT_OBJ).IsError());
  // Reading finds the outer x; writing stops at the read-only name of this scope.
  EXPECT_TRUE(scope->Get(u"x").IsIdentical(Int{1}));
  // The message shows where the search ended: had Set gone past the mark, the outer x would have
  // taken the 2.
  EXPECT_EQ(ToUtf8(scope->Set(u"x", Int{2}).AsError().message), "assignment of read-only variable x");
  // Resolve returns the marked but undeclared binding of this scope, and Read has to fall back to
  // the outer x to agree with Get.
  EXPECT_TRUE(scope->Read(scope->Resolve(Symbol::Intern(u"x"))).IsIdentical(Int{1}));
  // A later declaration succeeds and is read-only.
  EXPECT_TRUE(scope->Declare(u"x", Int{3}, T::INT_OBJ).IsIdentical(Int{3}));
  // The later declaration filled the marked binding, so the mark still applies although plain
  // Declare was used.
  EXPECT_TRUE(scope->Set(u"x", Int{4}).IsError());
  EXPECT_TRUE(scope->Get(u"x").IsIdentical(Int{3}));
}

// A function is stored without conversion, so the INT_OBJ passed to Declare has no effect on it.
// Assigning to the name fails because a held function is not a kind that takes assignments.
TEST_F(EnvironmentTest, FunctionsAreStoredAsTheyAreAndNotReassigned) {
  // The body can be null because the function is never run here, only stored and asked for its
  // scope.
  Object function = MakeFunction({}, nullptr, global, T::INT_OBJ);
  Object stored = global->Declare(u"f", function, T::INT_OBJ);
  EXPECT_TRUE(stored.IsIdentical(function));
  Object reassigned = global->Set(u"f", Int{1});
  ASSERT_TRUE(reassigned.IsError());
  EXPECT_EQ(ToUtf8(reassigned.AsError().message), "invalid data type : 'FUNCTION_OBJ'");
  // The function reads and changes the globals of its scope.
  global->Declare(u"g", Int{1}, T::INT_OBJ);
  // Builds the scope a call would use: enclosed by the function's own scope, so g is found in the
  // globals.
  auto callScope = Enclosed(global->Get(u"f").AsFunction().Env());
  callScope->Set(u"g", Int{2});
  EXPECT_TRUE(global->Get(u"g").IsIdentical(Int{2}));
}

// An object variable refuses a number but takes another object, and then holds that very object
// rather than a copy.
TEST_F(EnvironmentTest, ClassVariablesAcceptOnlyObjects) {
  Object servo = MakeClass(std::make_shared<Environment>());
  global->Declare(u"servo", servo, T::CLASS_OBJ);
  EXPECT_EQ(ToUtf8(global->Set(u"servo", Int{1}).AsError().message), "invalid conversion from 'INT_OBJ' to 'CLASS_OBJ'");
  Object other = MakeClass(std::make_shared<Environment>());
  EXPECT_TRUE(global->Set(u"servo", other).IsIdentical(other));
}

// Conversion reaches into nested arrays. Floats are rounded down, not toward zero, so -0.5 becomes
// -1, while elements that are ints already stay as they are.
TEST_F(EnvironmentTest, ArrayDeclarationConvertsEveryElement) {
  Object source = MakeArray({Double{1.5}, MakeArray({Float{-0.5f}, Int{2}}), Int{3}});
  Object stored = global->Declare(u"a", source, T::INT_OBJ);
  EXPECT_EQ(Text(stored), "[1, [-1, 2], 3]");
  EXPECT_EQ(stored.AsArray().elements[0].GetType(), T::INT_OBJ);
  EXPECT_EQ(stored.AsArray().elements[1].AsArray().elements[0].GetType(), T::INT_OBJ);
}

TEST_F(EnvironmentTest, ArrayConversionLeavesTheSourceArrayAlone) {
  // float b[] = a; must not rewrite a.
  global->Declare(u"a", MakeArray({Int{1}, MakeArray({Int{2}})}), T::INT_OBJ);
  // Every element changes kind here, in the nested array too, so both levels have to be new
  // arrays. Writing in place would show up as floats in a.
  Object b = global->Declare(u"b", global->Get(u"a"), T::FLOAT_OBJ);
  Object a = global->Get(u"a");
  EXPECT_FALSE(b.IsIdentical(a));
  EXPECT_EQ(a.AsArray().elements[0].GetType(), T::INT_OBJ);
  EXPECT_EQ(a.AsArray().elements[1].AsArray().elements[0].GetType(), T::INT_OBJ);
  EXPECT_EQ(b.AsArray().elements[1].AsArray().elements[0].GetType(), T::FLOAT_OBJ);
  // Nothing to convert: the very same array.
  EXPECT_TRUE(global->Declare(u"c", a, T::INT_OBJ).IsIdentical(a));
}

// An element that cannot convert does not refuse the declaration: the result is still an array,
// with an Error in that element's place.
TEST_F(EnvironmentTest, ArrayElementsThatFailBecomeErrors) {
  Object stored = global->Declare(u"a", MakeArray({Int{1}, MakeString(u"x")}), T::INT_OBJ);
  ASSERT_EQ(stored.GetType(), T::ARRAY_OBJ);
  EXPECT_TRUE(stored.AsArray().elements[0].IsIdentical(Int{1}));
  EXPECT_EQ(Text(stored.AsArray().elements[1]), "ERROR: invalid conversion from 'STRING_OBJ' to 'INT_OBJ'");
  // Assigning to an array variable replaces the whole array unchecked.
  Object replacement = MakeArray({MakeString(u"y")});
  EXPECT_TRUE(global->Set(u"a", replacement).IsIdentical(replacement));
}

// The variable is resolved from an inner scope but belongs to the global one, so writing through
// it changes what every scope in the chain reads. 41.9 is stored as 41, as Set would do.
TEST_F(EnvironmentTest, ResolvedVariablesReadAndAssignLikeGetAndSet) {
  global->Declare(u"x", Int{1}, T::INT_OBJ);
  auto pass = Enclosed(global);
  Environment::Variable x = pass->Resolve(Symbol::Intern(u"x"));
  ASSERT_TRUE(x);
  EXPECT_TRUE(pass->Assign(x, Double{41.9}).IsIdentical(Int{41}));
  EXPECT_TRUE(pass->Read(x).IsIdentical(Int{41}));
  EXPECT_TRUE(global->Get(u"x").IsIdentical(Int{41}));
  // A name no scope has resolves to an empty variable, which must be tested before Read or Assign
  // is given it.
  EXPECT_FALSE(pass->Resolve(Symbol::Intern(u"nothing")));
}

// A new scope's declarations (a call's parameters) leave the binding epoch, so bindings found
// before stay found; they convert and refuse as Declare does. Every other new binding moves it.
TEST_F(EnvironmentTest, DeclaringInANewScopeKeepsWhatWasFoundBefore) {
  global->Declare(u"x", Int{1}, T::INT_OBJ);
  // The counter is shared by all scopes and keeps growing across tests, so only comparisons with a
  // remembered value mean anything.
  const uint64_t before = Environment::BindingEpoch();
  auto call = Enclosed(global);
  // This x hides the global one without moving the epoch, which is allowed because no name was
  // looked up from the call's scope before.
  EXPECT_TRUE(call->DeclareInNew(Symbol::Intern(u"x"), Double{2.5}, T::INT_OBJ).IsIdentical(Int{2}));
  EXPECT_TRUE(call->DeclareInNew(Symbol::Intern(u"s"), Int{5}, T::STRING_OBJ).IsError());
  EXPECT_TRUE(call->DeclareInNew(Symbol::Intern(u"x"), Int{3}, T::INT_OBJ).IsError());  // already declared
  EXPECT_EQ(Environment::BindingEpoch(), before);
  EXPECT_TRUE(call->Get(u"x").IsIdentical(Int{2}));
  EXPECT_TRUE(call->Get(u"s").IsError());
  EXPECT_TRUE(global->Get(u"x").IsIdentical(Int{1}));
  // Plain Declare on the same scope moves the epoch, so the difference lies in the call used and
  // not in the scope.
  call->Declare(u"y", Int{4}, T::INT_OBJ);
  EXPECT_GT(Environment::BindingEpoch(), before);
  const uint64_t declared = Environment::BindingEpoch();
  global->DeclareConst(u"k", Int{1}, T::INT_OBJ);
  EXPECT_GT(Environment::BindingEpoch(), declared);
}

// Forty names take the scope well past the eight that are scanned one by one, so names added
// before, at and after the building of the index all have to be found through it.
TEST_F(EnvironmentTest, LargeScopesFindEveryName) {
  for (int i = 0; i < 40; ++i) {
    ASSERT_FALSE(global->Declare(u"v" + ToUtf16(std::to_string(i)), Int{i}, T::INT_OBJ).IsError());
  }
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(global->Get(u"v" + ToUtf16(std::to_string(i))).IsIdentical(Int{i}));
  }
  // The duplicate check goes through the index too; v7 was the eighth name and predates it.
  EXPECT_TRUE(global->Declare(u"v7", Int{0}, T::INT_OBJ).IsError());
  EXPECT_TRUE(global->Get(u"v40").IsError());
  // Adds the read-only mark to a scope that is already indexed. Declare must find that mark
  // through the index, or it would add a second, writable binding and the assignment below would
  // succeed.
  global->DeclareConst(u"late", Int{1}, T::INT_OBJ);
  EXPECT_TRUE(global->Set(u"late", Int{2}).IsError());
}

}  // namespace
}  // namespace CppInterpreter
