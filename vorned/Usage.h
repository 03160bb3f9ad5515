/*
 * Holds the editor's help as one constant, which main hands to runProgram along with the entry
 * operation. The text restates behaviour that is coded elsewhere, so a change to either needs the
 * other checked.
 */
#pragma once
// What `vorned --help` prints.
#include <string_view>

namespace vorn {

// The raw literal prints as it stands: the spaces that align the columns and the line feed at the
// end are output, and the text may hold quotes but not a closing parenthesis directly before one.
// What it says of +LINE:COLUMN is kept by startOffset, which stops at the last line and at the
// line's end.
inline constexpr std::string_view editorUsage = R"(Usage: vorned [+LINE[:COLUMN]] [--] FILE
Edit the text file FILE in a full-screen editor window.

The rest of the command line is one file name, blanks and all. A file that
is not there gets a menu: make it new, type another name, pick one from a
listing, or exit. F10 saves and ends, Esc then Q ends without saving.

Options, before FILE:
  +LINE[:COLUMN]  start on that line of FILE (the last line when it has
                  fewer), at that column (the COLUMNth byte, at most the
                  line's end)
  --              the end of the options: FILE may begin with - or +
  --help          print this help and exit
  --version       print the version and exit

Keys: the bottom row of the editor shows the main ones and F1 the help
file; the manual page vorned(1) tells them all.

Environment:
  VORN_CHARSET    utf-8: ASCII texts open in UTF-8; pc: every text opens in
                  the PC set (code page 437)
  VORN_LINE_ENDS  lf or crlf: the line ends of a new or empty text
  VORN_PRINTER    a file or device that takes every printout (PRN, LPT1)
  VORN_COM1       the serial port COM1 (/dev/ttyS0 when unset)
  LPDEST, PRINTER the print service's queue for printouts
  CUPS_SERVER     the print server
  LANG, LC_ALL, LC_CTYPE
                  a UTF-8 locale: the screen shows Unicode, names are UTF-8

Exit status:
  0      saved and ended with F10, or ended with Esc Q
  1      nothing to work on: no name, the menu's exit, Esc at a prompt or
         in the listing, no terminal, a wrong option
  3      a run-time error ended the program
  129    the terminal went away
  130    ended by the break key (Ctrl-C outside the text)
  128+N  ended by signal N
)";

}  // namespace vorn
