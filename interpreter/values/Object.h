// Sketch values. `Object` is the handle through which the interpreter holds every value: numbers,
// characters, booleans, null and break are stored inline (no allocation per arithmetic result), a
// ReturnValue is a flag on the value it wraps, and the shared kinds (String, Error, Array, Hash and
// the callables of Function.h) live on the heap behind a reference count. Copying an Object copies
// a scalar or shares the heap value; strings and errors never change once made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/values/ObjectType.h"

namespace CppInterpreter {

// The inline kinds, each built by setting its one field: Object(Int{5}).
struct Char { char16_t value; };
struct Short { int16_t value; };
struct Int { int32_t value; };
struct Long { int64_t value; };
struct UChar { uint8_t value; };
struct UShort { uint16_t value; };
struct UInt { uint32_t value; };
struct ULong { uint64_t value; };
struct Boolean { bool value; };
struct Float { float value; };
struct Double { double value; };
struct Null {};
struct Break {};

// The key of a hashable value: equal values of one kind give equal keys.
struct HashKey {
  ObjectType type;
  int64_t value;
  friend bool operator==(const HashKey&, const HashKey&) = default;
};

class String;
class Error;
class Array;
class Hash;
class Function;
class HostFunction;
class Class;

// Base of the heap kinds. Reference counts are plain integers: values live on the main thread.
class HeapObject {
 public:
  virtual ~HeapObject() = default;
  virtual ObjectType GetType() const = 0;
  virtual std::u16string Inspect() const = 0;

 private:
  friend class Object;
  uint32_t refCount_ = 0;
};

class Object {
 public:
  // The empty result: no value at all. It reports VOID_OBJ, the kind no value has.
  Object() noexcept { bits_.u64 = 0; }
  Object(Char v) noexcept : kind_(KindOf(ObjectType::CHAR_OBJ)) { bits_.u64 = 0; bits_.c = v.value; }
  Object(Short v) noexcept : kind_(KindOf(ObjectType::SHORT_OBJ)) { bits_.u64 = 0; bits_.s = v.value; }
  Object(Int v) noexcept : kind_(KindOf(ObjectType::INT_OBJ)) { bits_.u64 = 0; bits_.i = v.value; }
  Object(Long v) noexcept : kind_(KindOf(ObjectType::LONG_OBJ)) { bits_.l = v.value; }
  Object(UChar v) noexcept : kind_(KindOf(ObjectType::UCHAR_OBJ)) { bits_.u64 = 0; bits_.uc = v.value; }
  Object(UShort v) noexcept : kind_(KindOf(ObjectType::USHORT_OBJ)) { bits_.u64 = 0; bits_.us = v.value; }
  Object(UInt v) noexcept : kind_(KindOf(ObjectType::UINT_OBJ)) { bits_.u64 = 0; bits_.ui = v.value; }
  Object(ULong v) noexcept : kind_(KindOf(ObjectType::ULONG_OBJ)) { bits_.u64 = v.value; }
  Object(Boolean v) noexcept : kind_(KindOf(ObjectType::BOOLEAN_OBJ)) { bits_.u64 = 0; bits_.b = v.value; }
  Object(Float v) noexcept : kind_(KindOf(ObjectType::FLOAT_OBJ)) { bits_.u64 = 0; bits_.f = v.value; }
  Object(Double v) noexcept : kind_(KindOf(ObjectType::DOUBLE_OBJ)) { bits_.d = v.value; }
  Object(Null) noexcept : kind_(KindOf(ObjectType::NULL_OBJ)) { bits_.u64 = 0; }
  Object(Break) noexcept : kind_(KindOf(ObjectType::BREAK_OBJ)) { bits_.u64 = 0; }
  // Takes ownership of a new heap value.
  explicit Object(std::unique_ptr<HeapObject> value) noexcept;

  // Copies, moves and ends of values happen at every evaluation step, so they are always inlined.
  [[gnu::always_inline]] Object(const Object& other) noexcept : kind_(other.kind_), isReturnValue_(other.isReturnValue_), bits_(other.bits_) {
    if (IsOnHeap()) ++bits_.heap->refCount_;
  }
  [[gnu::always_inline]] Object(Object&& other) noexcept : kind_(other.kind_), isReturnValue_(other.isReturnValue_), bits_(other.bits_) {
    other.kind_ = EMPTY;
    other.isReturnValue_ = false;
  }
  [[gnu::always_inline]] Object& operator=(const Object& other) noexcept {
    if (other.IsOnHeap()) ++other.bits_.heap->refCount_;  // first, so self-assignment is safe
    if (IsOnHeap()) Release();
    kind_ = other.kind_;
    isReturnValue_ = other.isReturnValue_;
    bits_ = other.bits_;
    return *this;
  }
  [[gnu::always_inline]] Object& operator=(Object&& other) noexcept {
    if (this == &other) return *this;
    if (IsOnHeap()) Release();
    kind_ = other.kind_;
    isReturnValue_ = other.isReturnValue_;
    bits_ = other.bits_;
    other.kind_ = EMPTY;
    other.isReturnValue_ = false;
    return *this;
  }
  [[gnu::always_inline]] ~Object() {
    if (IsOnHeap()) Release();
  }

  // Object interface.
  ObjectType GetType() const {
    if (isReturnValue_) return ObjectType::RETURN_VALUE_OBJ;
    return kind_ == EMPTY ? ObjectType::VOID_OBJ : static_cast<ObjectType>(kind_);
  }
  std::u16string Inspect() const;
  // The same text in UTF-8 (what a printed value shows), integers without a UTF-16 copy.
  std::string InspectUtf8() const;

  // Hashable interface: the numeric kinds and String. HashKey is valid only where IsHashable holds.
  bool IsHashable() const;
  CppInterpreter::HashKey HashKey() const;

  // Overwrites the number of a value that holds an INT (isLong false) or a LONG, keeping its kind:
  // what assigning Int{value} or Long{value} would do, without a new value.
  void SetIntegral(int64_t value, bool isLong) {
    if (isLong) {
      bits_.l = value;
    } else {
      bits_.u64 = 0;
      bits_.i = static_cast<int32_t>(value);
    }
  }

  bool IsEmpty() const { return kind_ == EMPTY && !isReturnValue_; }
  bool IsNumeric() const { return !isReturnValue_ && kind_ <= 10; }
  bool IsError() const { return !isReturnValue_ && kind_ == KindOf(ObjectType::ERROR_OBJ); }
  bool IsNull() const { return !isReturnValue_ && kind_ == KindOf(ObjectType::NULL_OBJ); }
  bool IsReturnValue() const { return isReturnValue_; }

  // ReturnValue: a value on its way out of a function. Wrapping is a flag, not an allocation.
  friend Object MakeReturnValue(Object value);
  // The wrapped value of a ReturnValue; any other value unchanged.
  Object Unwrapped() const {
    Object copy(*this);
    copy.isReturnValue_ = false;
    return copy;
  }

  // Inline payloads; each is valid only for its own kind.
  char16_t AsChar() const { return bits_.c; }
  int16_t AsShort() const { return bits_.s; }
  int32_t AsInt() const { return bits_.i; }
  int64_t AsLong() const { return bits_.l; }
  uint8_t AsUChar() const { return bits_.uc; }
  uint16_t AsUShort() const { return bits_.us; }
  uint32_t AsUInt() const { return bits_.ui; }
  uint64_t AsULong() const { return bits_.u64; }
  bool AsBoolean() const { return bits_.b; }
  float AsFloat() const { return bits_.f; }
  double AsDouble() const { return bits_.d; }

  // Heap payloads; each is valid only for its own kind.
  // AsFunction and AsClass are defined in Function.h, AsHostFunction in HostFunction.h.
  inline const String& AsString() const;
  inline const Error& AsError() const;
  inline Array& AsArray() const;
  inline Hash& AsHash() const;
  inline const Function& AsFunction() const;
  inline const HostFunction& AsHostFunction() const;
  inline const Class& AsClass() const;

  // Same kind and the same payload: equal scalars, or the very same heap value.
  bool IsIdentical(const Object& other) const {
    return kind_ == other.kind_ && isReturnValue_ == other.isReturnValue_ && bits_.u64 == other.bits_.u64;
  }

 private:
  static constexpr uint8_t EMPTY = 0xFF;
  // Heap kinds: ERROR, FUNCTION, STRING, ARRAY, HOST_FUNCTION, HASH, CLASS.
  static constexpr uint32_t HEAP_KINDS = (1u << 15) | (1u << 16) | (1u << 17) | (1u << 18) | (1u << 19) |
                                         (1u << 20) | (1u << 21);

  static constexpr uint8_t KindOf(ObjectType type) { return static_cast<uint8_t>(type); }
  bool IsOnHeap() const { return kind_ < 32 && ((HEAP_KINDS >> kind_) & 1u); }
  void Release() noexcept;

  uint8_t kind_ = EMPTY;
  bool isReturnValue_ = false;
  union Bits {
    char16_t c;
    int16_t s;
    int32_t i;
    int64_t l;
    uint8_t uc;
    uint16_t us;
    uint32_t ui;
    uint64_t u64;
    bool b;
    float f;
    double d;
    HeapObject* heap;
  } bits_;
};

static_assert(sizeof(Object) == 16, "a value is a tag and one machine word");

Object MakeReturnValue(Object value);

// The pairing of a hash entry.
struct HashPair {
  Object key;
  Object value;
};

class String final : public HeapObject {
 public:
  explicit String(std::u16string value) : value(std::move(value)) {}
  ObjectType GetType() const override { return ObjectType::STRING_OBJ; }
  std::u16string Inspect() const override { return value; }

  const std::u16string value;
};

class Error final : public HeapObject {
 public:
  explicit Error(std::u16string message) : message(std::move(message)) {}
  ObjectType GetType() const override { return ObjectType::ERROR_OBJ; }
  std::u16string Inspect() const override { return u"ERROR: " + message; }

  const std::u16string message;
};

// The element array is shared by every copy of the value.
class Array final : public HeapObject {
 public:
  explicit Array(std::vector<Object> elements) : elements(std::move(elements)) {}
  ObjectType GetType() const override { return ObjectType::ARRAY_OBJ; }
  std::u16string Inspect() const override;

  std::vector<Object> elements;
};

// A key-value table; no sketch construct makes one. Pairs keep their insertion order.
class Hash final : public HeapObject {
 public:
  ObjectType GetType() const override { return ObjectType::HASH_OBJ; }
  std::u16string Inspect() const override;

  // Adds the pair, or replaces the value of an equal key. A key that is not hashable is refused.
  bool Put(Object key, Object value);
  const HashPair* Find(const CppInterpreter::HashKey& key) const;

  std::vector<std::pair<CppInterpreter::HashKey, HashPair>> pairs;
};

Object MakeString(std::u16string value);
Object MakeError(std::u16string message);
Object MakeArray(std::vector<Object> elements);
Object MakeHash();

inline const String& Object::AsString() const { return static_cast<const String&>(*bits_.heap); }
inline const Error& Object::AsError() const { return static_cast<const Error&>(*bits_.heap); }
inline Array& Object::AsArray() const { return static_cast<Array&>(*bits_.heap); }
inline Hash& Object::AsHash() const { return static_cast<Hash&>(*bits_.heap); }

}  // namespace CppInterpreter
