#pragma once
// Every escape sequence the terminal layer writes, one per line with its
// meaning. Cursor moves and colours with numbers are built in Painter.cpp
// from the introducer below.
#include <string_view>

namespace vorn::esc {

inline constexpr std::string_view csi = "\x1b[";                     // Control Sequence Introducer
inline constexpr std::string_view cursorHome = "\x1b[H";             // CUP without parameters: row 1, column 1
inline constexpr std::string_view eraseScreen = "\x1b[2J";           // ED 2: erase the whole screen in the current colours
inline constexpr std::string_view resetAttributes = "\x1b[0m";       // SGR 0: default colours, no blink
inline constexpr std::string_view carriageReturn = "\r";             // CR: column 1 of the same row
inline constexpr std::string_view carriageReturnLineFeed = "\r\n";   // CR LF: column 1 of the next row (output processing is off)
inline constexpr std::string_view lineFeed = "\n";                  // LF: the next row, same column; at the scroll region's bottom the region scrolls up
inline constexpr std::string_view tab = "\t";                        // HT: the next tab stop (every 8th column), or the last column
inline constexpr std::string_view saveCursor = "\x1b" "7";          // DECSC: remember the cursor's position and colours
inline constexpr std::string_view restoreCursor = "\x1b" "8";       // DECRC: back to the position and colours remembered
inline constexpr std::string_view wholeScreenRegion = "\x1b[r";     // DECSTBM without parameters: scroll the whole screen; the cursor goes home
inline constexpr std::string_view showCursor = "\x1b[?25h";          // DECTCEM set: cursor visible
inline constexpr std::string_view hideCursor = "\x1b[?25l";          // DECTCEM reset: cursor hidden
inline constexpr std::string_view autoMarginOff = "\x1b[?7l";        // DECAWM reset: the last column never wraps or scrolls
inline constexpr std::string_view autoMarginOn = "\x1b[?7h";         // DECAWM set: the terminal's usual wrapping
inline constexpr std::string_view bracketedPasteOn = "\x1b[?2004h";  // pasted text comes between ESC [200~ and ESC [201~
inline constexpr std::string_view bracketedPasteOff = "\x1b[?2004l"; // pasted text comes as typed keys again
inline constexpr std::string_view mouseButtonsOn = "\x1b[?1000h";    // report mouse presses and releases
inline constexpr std::string_view mouseDragOn = "\x1b[?1002h";       // report motion while a button is held
inline constexpr std::string_view mouseSgrOn = "\x1b[?1006h";        // mouse reports as CSI < b ; x ; y M/m
inline constexpr std::string_view mouseSgrOff = "\x1b[?1006l";       // mouse reports in the old form (reporting itself is off)
inline constexpr std::string_view mouseDragOff = "\x1b[?1002l";      // no motion reports
inline constexpr std::string_view mouseButtonsOff = "\x1b[?1000l";   // no mouse reports
inline constexpr std::string_view beginSynchronizedUpdate = "\x1b[?2026h";  // mode 2026 set: hold the picture until the end
inline constexpr std::string_view endSynchronizedUpdate = "\x1b[?2026l";    // mode 2026 reset: show what was drawn
inline constexpr std::string_view querySynchronizedOutput = "\x1b[?2026$p"; // DECRQM: is mode 2026 supported? (answer CSI ? 2026 ; Ps $ y)
inline constexpr std::string_view queryDeviceAttributes = "\x1b[c";         // DA1: every terminal answers CSI ? ... c (after the DECRQM answer)

}  // namespace vorn::esc
