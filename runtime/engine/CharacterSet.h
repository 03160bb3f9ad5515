#pragma once
// How the bytes of a text make characters: where one ends, how wide it shows,
// whether it belongs to a word, how typed characters are written and how a
// search folds case. Two sets: the PC set (code page 437, every byte a
// character of one column) and UTF-8 (a character is what a reader sees as
// one: a base with its combining marks, an emoji with its modifier, a flag).
// Tabs and line feeds are the view's business, not the set's.
#include <cstddef>
#include <optional>
#include <string_view>

#include "runtime/core/CharsetKind.h"
#include "runtime/core/Text.h"
#include "runtime/core/Utf8.h"
#include "runtime/engine/TextBuffer.h"
#include "runtime/screen/Glyph.h"

namespace vorn {

// How far a walk over columns got: to `offset`, over `columns` columns.
struct ColumnStep {
  std::size_t offset = 0;
  std::size_t columns = 0;
};

// A match of a search: [start, end).
struct TextMatch {
  std::size_t start = 0;
  std::size_t end = 0;
};

class CharacterSet {
 public:
  virtual ~CharacterSet() = default;
  virtual CharsetKind kind() const = 0;
  virtual std::string_view name() const = 0;  // for the title line

  // The end of the character starting at `pos` (< size) and the start of the
  // one ending at `pos` (> 0); whether a character starts at `pos`.
  virtual std::size_t next(const TextBuffer& text, std::size_t pos) const = 0;
  virtual std::size_t previous(const TextBuffer& text, std::size_t pos) const = 0;
  virtual bool isBoundary(const TextBuffer& text, std::size_t pos) const = 0;
  // Whether the character at `pos` pairs with others by counting along a run
  // of its kind (a half of a flag does), so that an edit far away in the run
  // can change where characters end near `pos`.
  virtual bool pairsAlongRun(const TextBuffer& text, std::size_t pos) const = 0;

  // The character [pos, end).
  virtual Glyph glyph(const TextBuffer& text, std::size_t pos, std::size_t end) const = 0;
  virtual bool isWordCharacter(const TextBuffer& text, std::size_t pos) const = 0;
  // The columns of [from, to), a stretch of whole characters without tabs
  // or line feeds.
  virtual std::size_t columnsOf(const TextBuffer& text, std::size_t from, std::size_t to) const = 0;
  // Over such a stretch from `from`, the characters that fit in `columns`
  // columns: the step stops at the character that would reach past them.
  virtual ColumnStep spanColumns(const TextBuffer& text, std::size_t from, std::size_t to,
                                 std::size_t columns) const = 0;

  // The bytes a typed character goes in as; nothing when the set lacks it.
  virtual std::optional<Text> encode(char32_t c) const = 0;
  // The first match of `pattern` at or after `from` (a character boundary)
  // that begins and ends on character boundaries.
  virtual std::optional<TextMatch> find(const TextBuffer& text, std::string_view pattern, std::size_t from,
                                        bool matchCase) const = 0;
  // The same backwards: the last such match that starts before `before`.
  virtual std::optional<TextMatch> findBack(const TextBuffer& text, std::string_view pattern, std::size_t before,
                                            bool matchCase) const = 0;
};

const CharacterSet& pcCharacters();
const CharacterSet& utf8Characters();
const CharacterSet& characterSet(CharsetKind kind);

// Whether the text is valid, shortest-form UTF-8 throughout (isValidUtf8 of
// bytes is core's).
bool isValidUtf8(const TextBuffer& text);
// Whether the code points that [from, to) touches are valid UTF-8: after a
// change there to a text that was valid, whether it still is.
bool isValidUtf8Around(const TextBuffer& text, std::size_t from, std::size_t to);

// The set a text gets when the editor receives it: UTF-8 when it is valid
// UTF-8 with a character beyond ASCII, the PC set when any byte is no part of
// valid UTF-8, `plainDefault` for ASCII alone or nothing; `forcePc` wins.
CharsetKind chooseCharset(std::string_view text, CharsetKind plainDefault, bool forcePc);
// The same for a text held as pieces, as far as its file is read.
CharsetKind chooseCharset(const TextBuffer& text, CharsetKind plainDefault, bool forcePc);

// How a text's set is chosen: the set for ASCII alone, and whether the PC
// set is forced.
struct CharsetDefaults {
  CharsetKind plain = CharsetKind::pc;
  bool forcePc = false;
};

}  // namespace vorn
