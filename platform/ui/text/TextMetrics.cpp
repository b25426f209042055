/*
 * Turns UTF-8 with rich-text tags into plain code points plus link ranges, then breaks, measures,
 * sizes and cuts those code points by a fixed advance. Parse comes first, and the line ranges from
 * Layout index into the chars it returns. PreferredWidth, PreferredHeight, AutoSize and Ellipsize
 * all go through Layout, so they agree on where lines break. The functions keep no state between
 * calls: the same arguments give the same result.
 */
#include "platform/ui/text/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::text {
namespace {

// Slack for float rounding, so a line whose summed advances should exactly equal the width is not
// wrapped or cut.
constexpr float EPS = 1e-3f;
constexpr char32_t ELLIPSIS = U'\u2026';
constexpr std::string_view NOPARSE_OPEN = "<noparse>";
constexpr std::string_view NOPARSE_CLOSE = "</noparse>";

// A recognised tag at s[i] ('<'): its length, and for <link=...> the id.
bool MatchTag(std::string_view s, size_t i, size_t& length, std::string& linkId, bool& opensLink, bool& closesLink) {
  // The body runs to the first '>', so an id cannot contain one. Without any '>' the '<' is left
  // to the caller as plain text.
  const size_t close = s.find('>', i);
  if (close == std::string_view::npos) return false;
  const std::string_view body = s.substr(i + 1, close - i - 1);
  opensLink = closesLink = false;
  const auto is = [&](std::string_view name) { return body == name; };
  const auto startsWith = [&](std::string_view prefix) { return body.substr(0, prefix.size()) == prefix; };
  if (is("b") || is("/b") || is("i") || is("/i") || is("/color") || startsWith("color=")) {
  } else if (is("/link")) {
    closesLink = true;
  } else if (startsWith("link=")) {
    std::string_view id = body.substr(5);
    // Quotes go only as a matching pair: "terms" in double or single quotes gives terms, and an id
    // without quotes is kept as written.
    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
      id = id.substr(1, id.size() - 2);
    linkId = std::string(id);
    opensLink = true;
  } else {
    return false;
  }
  length = close - i + 1;
  return true;
}

// Greedy wrapping of one hard line [begin, end).
void WrapLine(const std::u32string& chars, size_t begin, size_t end, float fontSize, float maxWidth,
              bool breakWords, std::vector<Line>& out) {
  // The open line is [lineStart, i) and lineWidth is its width; everything from i on is still to
  // be placed.
  size_t lineStart = begin;
  float lineWidth = 0;
  size_t i = begin;
  while (i < end) {
    // The next word and the spaces before it.
    size_t wordStart = i;
    while (wordStart < end && chars[wordStart] == U' ') ++wordStart;
    size_t wordEnd = wordStart;
    while (wordEnd < end && chars[wordEnd] != U' ') ++wordEnd;
    const float spaces = Width(chars, i, wordStart, fontSize);
    const float word = Width(chars, wordStart, wordEnd, fontSize);
    // Spaces are measured together with the word after them. At size 10 and width 30, "aaa" takes
    // 15 and " bbb" would add 20, so the line ends after "aaa".
    if (lineWidth + spaces + word <= maxWidth + EPS) {
      lineWidth += spaces + word;
      i = wordEnd;
      continue;
    }
    if (i > lineStart) {
      // Wrap before this word; one space goes with the break.
      out.push_back({lineStart, i, lineWidth});
      // Just one space is dropped; further spaces open the next line and count towards its width.
      lineStart = (i < end && chars[i] == U' ') ? i + 1 : i;
      i = lineStart;
      lineWidth = 0;
      continue;
    }
    // Leaving the word whole makes the line wider than maxWidth, which is how AutoSize notices
    // that a size would split a word.
    if (!breakWords) {
      lineWidth += spaces + word;
      i = wordEnd;
      continue;
    }
    // A word too long for an empty line: as many characters as fit, at least one.
    size_t cut = i;
    float w = 0;
    while (cut < wordEnd) {
      const float a = Advance(chars[cut], fontSize);
      // The first character is taken even when it is too wide; without that, a box narrower than
      // one character would loop forever.
      if (cut > i && w + a > maxWidth + EPS) break;
      w += a;
      ++cut;
    }
    // Reached when the whole piece was taken, for example a single character wider than the line.
    // The line stays open, so the next word can still be tried on it.
    if (cut == wordEnd) {
      lineWidth = w;
      i = cut;
      continue;
    }
    out.push_back({lineStart, cut, w});
    lineStart = i = cut;
    lineWidth = 0;
  }
  // The remainder is added even when empty, so a blank line between two hard breaks still takes up
  // a line of height.
  out.push_back({lineStart, end, Width(chars, lineStart, end, fontSize)});
}

}  // namespace

float Advance(char32_t c, float fontSize) { return (c < 0x1100 ? 0.5f : 1.0f) * fontSize; }

ParsedText Parse(std::string_view utf8, bool richText) {
  ParsedText out;
  bool inLink = false;
  bool noparse = false;
  for (size_t i = 0; i < utf8.size();) {
    if (richText && utf8[i] == '<') {
      // Inside a noparse span just the closer is looked for, so a nested opener or any other tag
      // there is kept as text. With richText off no span ever starts.
      const std::string_view marker = noparse ? NOPARSE_CLOSE : NOPARSE_OPEN;
      if (utf8.substr(i, marker.size()) == marker) {
        noparse = !noparse;
        i += marker.size();
        continue;
      }
    }
    if (noparse) {
      out.chars.push_back(DecodeUtf8(utf8, i));
      continue;
    }
    size_t length = 0;
    std::string id;
    bool opens = false, closes = false;
    if (richText && utf8[i] == '<' && MatchTag(utf8, i, length, id, opens, closes)) {
      // A new link tag also ends the one still open, which keeps the ranges in order and apart. A
      // closer with no open link is removed without effect.
      if (inLink && (opens || closes)) out.links.back().end = out.chars.size();
      if (opens) out.links.push_back({id, out.chars.size(), out.chars.size()});
      inLink = opens || (inLink && !closes);
      i += length;
      continue;
    }
    out.chars.push_back(DecodeUtf8(utf8, i));
  }
  // A link that is never closed reaches to the end of the text.
  if (inLink) out.links.back().end = out.chars.size();
  return out;
}

std::string EscapeRichText(std::string_view text) {
  // A closer inside the text: a plain "<", then the closer ends the span and a new one shows the rest.
  std::string out(NOPARSE_OPEN);
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i, NOPARSE_CLOSE.size()) == NOPARSE_CLOSE) {
      // Parse reads this lone "<" as a character because "<</noparse" does not match the closer.
      // The real closer and a new opener follow, then "/noparse>" as text, so the reader sees the
      // closer as it was typed.
      out += "<";
      out += NOPARSE_CLOSE;
      out += NOPARSE_OPEN;
      out += NOPARSE_CLOSE.substr(1);
      i += NOPARSE_CLOSE.size();
      continue;
    }
    out += text[i++];
  }
  out += NOPARSE_CLOSE;
  return out;
}

float Width(const std::u32string& chars, size_t begin, size_t end, float fontSize) {
  float w = 0;
  for (size_t i = begin; i < end && i < chars.size(); ++i) w += Advance(chars[i], fontSize);
  return w;
}

std::vector<Line> Layout(const std::u32string& chars, float fontSize, float maxWidth, bool breakWords) {
  std::vector<Line> out;
  // Empty text has no lines, and so a preferred height of 0.
  if (chars.empty()) return out;
  size_t begin = 0;
  while (true) {
    const size_t nl = chars.find(U'\n', begin);
    // The newline belongs to neither line. After a trailing one the next pass adds an empty line,
    // so "ab\n" counts as two.
    const size_t end = nl == std::u32string::npos ? chars.size() : nl;
    if (std::isfinite(maxWidth)) {
      WrapLine(chars, begin, end, fontSize, maxWidth, breakWords, out);
    } else {
      out.push_back({begin, end, Width(chars, begin, end, fontSize)});
    }
    if (nl == std::u32string::npos) break;
    begin = nl + 1;
  }
  return out;
}

float PreferredWidth(const std::u32string& chars, float fontSize) {
  float widest = 0;
  for (const Line& line : Layout(chars, fontSize, std::numeric_limits<float>::infinity()))
    widest = std::max(widest, line.width);
  return widest;
}

float PreferredHeight(const std::u32string& chars, float fontSize, float maxWidth) {
  return static_cast<float>(Layout(chars, fontSize, maxWidth).size()) * LineHeight(fontSize);
}

float AutoSize(const std::u32string& chars, float minSize, float maxSize, float width, float height, bool wrap) {
  const float wrapWidth = wrap ? width : std::numeric_limits<float>::infinity();
  // Stopping above 0 ends the search even if minSize is zero or negative; minSize is then returned
  // as it stands.
  for (float size = std::floor(maxSize); size >= minSize && size > 0; size -= 1) {
    const std::vector<Line> lines = Layout(chars, size, wrapWidth, false);
    const bool widthFits = std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= width + EPS; });
    if (widthFits && static_cast<float>(lines.size()) * LineHeight(size) <= height + EPS) return size;
  }
  return minSize;
}

std::u32string Ellipsize(const std::u32string& chars, float fontSize, float width, float height, bool wrap) {
  const std::vector<Line> lines = Layout(chars, fontSize, wrap ? width : std::numeric_limits<float>::infinity());
  // At least one line shows even in a box lower than a line. The slack keeps 12 / 12 from rounding
  // down to 0 lines.
  const size_t fitting = std::max<size_t>(1, static_cast<size_t>(std::floor(height / LineHeight(fontSize) + EPS)));
  const bool tooWide = std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width > width + EPS; });
  std::u32string out;
  if (lines.size() <= fitting && !tooWide) return chars;
  const size_t shown = std::min(lines.size(), fitting);
  for (size_t n = 0; n < shown; ++n) {
    const Line& line = lines[n];
    if (n > 0) out.push_back(U'\n');
    const bool last = n + 1 == shown;
    // The last shown line gets the mark when lines are left out below it, even if it fits itself.
    // An earlier line is cut only when it is too wide, as can happen with wrapping off.
    const bool cut = last ? (lines.size() > shown || line.width > width + EPS) : false;
    if (!cut && line.width <= width + EPS) {
      out.append(chars, line.begin, line.end - line.begin);
      continue;
    }
    // Cut the line until it and the mark fit, without leaving a space before the mark.
    size_t end = line.end;
    // At size 10 the mark takes 10, so a box 30 wide leaves 20, enough for four Latin letters.
    const float mark = Advance(ELLIPSIS, fontSize);
    while (end > line.begin && Width(chars, line.begin, end, fontSize) + mark > width + EPS) --end;
    while (end > line.begin && chars[end - 1] == U' ') --end;
    out.append(chars, line.begin, end - line.begin);
    out.push_back(ELLIPSIS);
  }
  return out;
}

}  // namespace engine::text
