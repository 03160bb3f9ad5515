#pragma once
// Grapheme clusters: what a reader sees as one character (a letter with its
// marks, an emoji with its modifier or joined to others by ZWJs, a flag),
// where one ends and how many columns it shows in. Boundaries and widths
// come from utf8proc; a cluster takes the columns of its first code point,
// and one more for each spacing mark and for a flag's second half, since
// terminals give those a cell of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// One code point of UTF-8 text; a byte that is no part of valid UTF-8 is
// not `valid` and one byte long.
struct CodePoint {
  char32_t c = 0;
  std::size_t length = 1;
  bool valid = false;
};

// The code point at the start of `utf8` (not empty).
CodePoint firstCodePoint(std::string_view utf8);

// Whether a cluster ends between `before` and `after`; `state` starts at 0
// for each cluster and is carried from one pair to the next.
bool clusterBreak(char32_t before, char32_t after, std::int32_t& state);

// The columns of a code point on its own: 0 for a mark or a joiner, 2 for a
// wide one.
int codePointColumns(char32_t c);
// The columns a code point adds to the cluster it joins.
int joinedColumns(char32_t c);

// The columns the C library's table gives `c` (wcwidth in a UTF-8 locale,
// whatever the program's own locale is): -1 for a code point it does not
// know, as one newer than its table.
int libraryColumns(char32_t c);
// Whether Unicode has assigned `c` (as far as utf8proc knows).
bool isAssigned(char32_t c);

// A cluster's end and the columns it shows in: 1 or 2. A byte that is no
// UTF-8, a control character and a mark with nothing to join show in one.
struct ClusterExtent {
  std::size_t end = 0;
  int columns = 1;
};

// The cluster starting at `pos` of a text `size` bytes long, whose code
// points `decodeAt(p)` gives (a CodePoint, for p < size); without
// `countColumns`, its end alone.
template <bool countColumns = true, typename DecodeAt>
ClusterExtent clusterAt(DecodeAt decodeAt, std::size_t pos, std::size_t size) {
  CodePoint first = decodeAt(pos);
  if (!first.valid) return {pos + 1, 1};
  std::int32_t state = 0;
  char32_t before = first.c;
  int columns = countColumns ? codePointColumns(first.c) : 1;
  std::size_t p = pos + first.length;
  while (p < size) {
    CodePoint next = decodeAt(p);
    if (!next.valid || clusterBreak(before, next.c, state)) break;
    if (countColumns) columns += joinedColumns(next.c);
    before = next.c;
    p += next.length;
  }
  return {p, columns < 1 ? 1 : columns > 2 ? 2 : columns};
}

// The cluster at `pos` of `utf8`.
template <bool countColumns = true>
ClusterExtent clusterAt(std::string_view utf8, std::size_t pos) {
  auto decodeAt = [utf8](std::size_t p) { return firstCodePoint(utf8.substr(p)); };
  return clusterAt<countColumns>(decodeAt, pos, utf8.size());
}

// `utf8` (valid) composed where Unicode has characters for a letter and its
// marks (NFC): `e` and a combining acute become `é`.
std::string composed(std::string_view utf8);

}  // namespace vorn
