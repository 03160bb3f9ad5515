/*
 * Starts the editor: runProgram gets the command line, editorMain as entry operation, and the help
 * text.
 */
#include "vorned/Startup.h"
#include "vorned/Usage.h"
#include "runtime/services/Frame.h"

int main(int argc, char** argv) {
  return vorn::runProgram(argc, argv, vorn::editorMain,
                          {.synchronizedOutput = VORN_SYNCHRONIZED_OUTPUT != 0,
                           .takesStartPosition = true,
                           .usage = vorn::editorUsage});
}
