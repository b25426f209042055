/*
 * Implements the counted handle and the heap values behind it. The constructor from a unique_ptr
 * starts the count, copies raise it, and Release ends the value with its last handle. Text and
 * hash keys are chosen by kind: scalars are read from the inline bits, while other kinds go to the
 * heap value. Hash builds on this by storing a HashKey beside each pair and comparing those keys.
 */
#include "interpreter/values/Object.h"

#include <functional>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/NumberFormat.h"

namespace CppInterpreter {

// The pointer must not be null, since its kind is read at once. This handle counts as the first
// owner, hence the 1.
Object::Object(std::unique_ptr<HeapObject> value) noexcept {
  bits_.heap = value.release();
  kind_ = KindOf(bits_.heap->GetType());
  bits_.heap->refCount_ = 1;
}

// Call only when IsOnHeap holds. The handle keeps its old kind and pointer, so the caller must
// overwrite them or be ending itself. Deleting an Array also releases its elements.
void Object::Release() noexcept {
  if (--bits_.heap->refCount_ == 0) delete bits_.heap;
}

Object MakeReturnValue(Object value) {
  value.isReturnValue_ = true;
  return value;
}

std::u16string Object::Inspect() const {
  // Switching on kind_ rather than GetType() lets a ReturnValue print as the value it wraps.
  switch (kind_) {
    case KindOf(ObjectType::CHAR_OBJ): return std::u16string(1, bits_.c);
    case KindOf(ObjectType::SHORT_OBJ): return FormatInteger(bits_.s);
    case KindOf(ObjectType::INT_OBJ): return FormatInteger(bits_.i);
    case KindOf(ObjectType::LONG_OBJ): return FormatInteger(bits_.l);
    case KindOf(ObjectType::UCHAR_OBJ): return FormatUnsigned(bits_.uc);
    case KindOf(ObjectType::USHORT_OBJ): return FormatUnsigned(bits_.us);
    case KindOf(ObjectType::UINT_OBJ): return FormatUnsigned(bits_.ui);
    case KindOf(ObjectType::ULONG_OBJ): return FormatUnsigned(bits_.u64);
    case KindOf(ObjectType::BOOLEAN_OBJ): return bits_.b ? u"True" : u"False";
    case KindOf(ObjectType::FLOAT_OBJ): return FormatFloat(bits_.f);
    case KindOf(ObjectType::DOUBLE_OBJ): return FormatDouble(bits_.d);
    case KindOf(ObjectType::NULL_OBJ): return u"null";
    case KindOf(ObjectType::BREAK_OBJ): return u"break;";
    case EMPTY: return u"";
    default: return bits_.heap->Inspect();
  }
}

std::string Object::InspectUtf8() const {
  switch (kind_) {
    case KindOf(ObjectType::SHORT_OBJ): return std::to_string(bits_.s);
    case KindOf(ObjectType::INT_OBJ): return std::to_string(bits_.i);
    case KindOf(ObjectType::LONG_OBJ): return std::to_string(bits_.l);
    case KindOf(ObjectType::UCHAR_OBJ): return std::to_string(bits_.uc);
    case KindOf(ObjectType::USHORT_OBJ): return std::to_string(bits_.us);
    case KindOf(ObjectType::UINT_OBJ): return std::to_string(bits_.ui);
    case KindOf(ObjectType::ULONG_OBJ): return std::to_string(bits_.u64);
    default: return ToUtf8(Inspect());
  }
}

// A ReturnValue is refused because GetType() hides its real kind, so HashKey would give every
// wrapped value the same default key.
bool Object::IsHashable() const {
  return !isReturnValue_ && (kind_ <= 10 || kind_ == KindOf(ObjectType::STRING_OBJ));
}

// The kind is part of the key, so Int 5 and Long 5 are separate entries.
CppInterpreter::HashKey Object::HashKey() const {
  auto hashed = [](auto v) { return static_cast<int64_t>(std::hash<decltype(v)>{}(v)); };
  ObjectType type = GetType();
  switch (type) {
    case ObjectType::CHAR_OBJ: return {type, bits_.c};
    case ObjectType::BOOLEAN_OBJ: return {type, bits_.b ? 1 : 0};
    case ObjectType::SHORT_OBJ: return {type, hashed(bits_.s)};
    case ObjectType::INT_OBJ: return {type, hashed(bits_.i)};
    case ObjectType::LONG_OBJ: return {type, hashed(bits_.l)};
    case ObjectType::UCHAR_OBJ: return {type, hashed(bits_.uc)};
    case ObjectType::USHORT_OBJ: return {type, hashed(bits_.us)};
    case ObjectType::UINT_OBJ: return {type, hashed(bits_.ui)};
    case ObjectType::ULONG_OBJ: return {type, hashed(bits_.u64)};
    case ObjectType::FLOAT_OBJ: return {type, hashed(bits_.f)};
    case ObjectType::DOUBLE_OBJ: return {type, hashed(bits_.d)};
    case ObjectType::STRING_OBJ: return {type, hashed(AsString().value)};
    default: return {type, 0};
  }
}

std::u16string Array::Inspect() const {
  std::u16string out = u"[";
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out += u", ";
    out += elements[i].Inspect();
  }
  return out + u"]";
}

std::u16string Hash::Inspect() const {
  std::u16string out = u"{";
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) out += u", ";
    out += pairs[i].second.key.Inspect() + u":" + pairs[i].second.value.Inspect();
  }
  return out + u"}";
}

// A repeated key keeps its first position and its first key object: putting 1:7, 2:8 and then 1:9
// leaves {1:9, 2:8}.
bool Hash::Put(Object key, Object value) {
  if (!key.IsHashable()) return false;
  // Computed before the key is moved into the new pair below.
  CppInterpreter::HashKey hashKey = key.HashKey();
  for (auto& [existing, pair] : pairs) {
    if (existing == hashKey) {
      pair.value = std::move(value);
      return true;
    }
  }
  pairs.push_back({hashKey, HashPair{std::move(key), std::move(value)}});
  return true;
}

// The pointer leads into the pairs vector, so a later Put that adds an entry may invalidate it.
// Null means no such key.
const HashPair* Hash::Find(const CppInterpreter::HashKey& key) const {
  for (const auto& [existing, pair] : pairs) {
    if (existing == key) return &pair;
  }
  return nullptr;
}

// Each call makes a new heap value, so equal texts from two calls are not IsIdentical, which
// compares pointers.
Object MakeString(std::u16string value) { return Object(std::make_unique<String>(std::move(value))); }
Object MakeError(std::u16string message) { return Object(std::make_unique<Error>(std::move(message))); }
Object MakeArray(std::vector<Object> elements) { return Object(std::make_unique<Array>(std::move(elements))); }
Object MakeHash() { return Object(std::make_unique<Hash>()); }

}  // namespace CppInterpreter
