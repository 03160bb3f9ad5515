/*
 * Holds the print program's help as one constant, which its main hands to runProgram.
 */
#pragma once
// What `vornprint --help` prints.
#include <string_view>

namespace vorn {

// The carriage control told here is the work of carriageControl and printLineWithContent: 0 writes
// one more line end, 1 a form feed, and the first character is dropped whatever it is. "0Total"
// thus prints an empty line and then "Total". The two ways to standard input are the test in
// printMain. A change there has to be told here too.
inline constexpr std::string_view printUsage = R"(Usage: vornprint [--] FILE
       vornprint -
Print the text file FILE, the first column of each line being carriage
control: 0 an empty line before the text, 1 a new page, anything else the
next line. That character is never printed.

The rest of the command line is one file name, blanks and all. "vornprint -",
or vornprint without a name while standard input is no terminal, prints
standard input (a pipe or a file).

Options, before FILE:
  --              the end of the options: FILE may begin with -
  --help          print this help and exit
  --version       print the version and exit

Keys while printing: Ctrl-C stops the printout, Ctrl-S pauses it. The
manual page vornprint(1) tells more.

Environment:
  VORN_PRINTER    a file or device that takes every printout, else:
  LPDEST, PRINTER the print service's queue
  CUPS_SERVER     the print server
                  (without a print service: /dev/lp0)
  VORN_COM1       the serial port COM1 (/dev/ttyS0 when unset)
  LANG, LC_ALL, LC_CTYPE
                  a UTF-8 locale: the screen shows Unicode, names are UTF-8

Exit status:
  0      the whole file was printed
  1      nothing to print: the file was not found, no terminal, a wrong
         option
  2      the printer refused the output
  3      a run-time error ended the program
  129    the terminal went away
  130    ended by the break key (Ctrl-C)
  128+N  ended by signal N
)";

}  // namespace vorn
