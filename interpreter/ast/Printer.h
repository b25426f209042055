// Where a node's printed form goes. Units gather in a small buffer that is handed on to a sink a
// piece at a time, so that appending a token or a bracket costs a few stores, not a string append.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace CppInterpreter {

class Printer {
 public:
  // Receives the printed units in order, a piece at a time.
  using Sink = void (*)(void* context, std::u16string_view units);

  Printer(Sink sink, void* context) : sink_(sink), context_(context) {}
  // Appends to out.
  explicit Printer(std::u16string& out)
      : Printer([](void* context, std::u16string_view units) { static_cast<std::u16string*>(context)->append(units); },
                &out) {}
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  Printer& operator+=(char16_t unit) {
    if (next_ == buffer_ + SIZE) Flush();
    *next_++ = unit;
    return *this;
  }
  Printer& operator+=(std::u16string_view text) {
    if (static_cast<size_t>(buffer_ + SIZE - next_) < text.size()) {
      Flush();
      if (text.size() > SIZE) {
        sink_(context_, text);
        return *this;
      }
    }
    Copy(text.data(), text.size(), next_);
    next_ += text.size();
    return *this;
  }
  Printer& operator+=(const char16_t* text) { return *this += std::u16string_view(text); }
  // Text of the system's own, in ASCII.
  void AddAscii(std::string_view text) {
    for (char unit : text) *this += static_cast<char16_t>(unit);
  }

  // Hands what is buffered to the sink. Whoever prints calls it at the end.
  void Flush() {
    if (next_ != buffer_) sink_(context_, std::u16string_view(buffer_, static_cast<size_t>(next_ - buffer_)));
    next_ = buffer_;
  }

 private:
  // Most texts are a few units: two overlapping moves copy up to eight, cheaper than a call. (A
  // text of known size takes only its own branch, which the compiler does not always see.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
  static void Copy(const char16_t* from, size_t size, char16_t* to) {
    if (size > 8) {
      std::memcpy(to, from, size * sizeof(char16_t));
    } else if (size >= 4) {
      uint64_t first, last;
      std::memcpy(&first, from, 8);
      std::memcpy(&last, from + size - 4, 8);
      std::memcpy(to, &first, 8);
      std::memcpy(to + size - 4, &last, 8);
    } else if (size >= 2) {
      uint32_t first, last;
      std::memcpy(&first, from, 4);
      std::memcpy(&last, from + size - 2, 4);
      std::memcpy(to, &first, 4);
      std::memcpy(to + size - 2, &last, 4);
    } else if (size == 1) {
      *to = *from;
    }
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  static constexpr size_t SIZE = 512;
  Sink sink_;
  void* context_;
  char16_t* next_ = buffer_;
  char16_t buffer_[SIZE];
};

}  // namespace CppInterpreter
