#pragma once
// What a cell shows: its character as UTF-8, and whether every terminal
// gives that character the columns the screen does.
#include <string>

#include "runtime/terminal/Cell.h"

namespace vorn {

// The cell's character: its PC glyph, its scalar or its cluster.
void appendCellUtf8(std::string& out, const Cell& cell);

// A PC glyph and the characters of a small set whose widths terminals have
// long agreed on (ASCII, Latin, Greek, Cyrillic, box drawing, CJK
// ideographs, kana, hangul syllables). After any other the painter places
// the next cell itself rather than trust where the terminal's cursor went.
bool hasSteadyWidth(const Cell& cell);

}  // namespace vorn
