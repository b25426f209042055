// The engine's deterministic text model: no font files, a fixed advance per code point. Text
// components, layout and the driver's Dump all measure through these functions (the model is
// described in platform/README.md, "UI").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/text/Unicode.h"

namespace engine::text {

// Advance of one code point: half the font size below U+1100, the full size from there on (Hangul, CJK).
float Advance(char32_t c, float fontSize);
inline float LineHeight(float fontSize) { return 1.2f * fontSize; }

struct LinkSpan {
  std::string id;
  size_t begin = 0, end = 0;  // code point range in ParsedText::chars
};

// Text with its rich-text tags (<color>, <link>, <b>, <i> and their closers) taken out. Any
// other "<" is plain text, and so is everything between <noparse> and </noparse>.
struct ParsedText {
  std::u32string chars;
  std::vector<LinkSpan> links;
};
ParsedText Parse(std::string_view utf8, bool richText = true);
// Rich text that shows text exactly as written, tags and all: for text typed by users.
std::string EscapeRichText(std::string_view text);

// One laid-out line: a code point range of the parsed text and its width.
struct Line {
  size_t begin = 0, end = 0;
  float width = 0;
};

// Lines of the text at fontSize. Hard breaks ("\n") always break; with a finite maxWidth lines also
// wrap at spaces (the space at a wrap is dropped), and a word longer than maxWidth breaks between
// characters (at least one per line). With breakWords false such a word stays whole and overflows.
std::vector<Line> Layout(const std::u32string& chars, float fontSize, float maxWidth, bool breakWords = true);

float Width(const std::u32string& chars, size_t begin, size_t end, float fontSize);
float PreferredWidth(const std::u32string& chars, float fontSize);  // widest unwrapped line
float PreferredHeight(const std::u32string& chars, float fontSize, float maxWidth);

// The largest whole size from floor(maxSize) down to minSize at which the text fits the box
// without breaking a word; minSize when none fits.
float AutoSize(const std::u32string& chars, float minSize, float maxSize, float width, float height, bool wrap);

// What shows in a box of width × height: the lines that fit; when some do not, the last shown line
// is cut and "…" appended (the whole text when it fits). Lines are joined by "\n".
std::u32string Ellipsize(const std::u32string& chars, float fontSize, float width, float height, bool wrap);

}  // namespace engine::text
