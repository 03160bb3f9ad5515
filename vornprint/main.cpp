/*
 * Starts the print program through runProgram, with printMain as entry operation and no start
 * position.
 */
#include "vornprint/Startup.h"
#include "vornprint/Usage.h"
#include "runtime/services/Frame.h"

int main(int argc, char** argv) {
  return vorn::runProgram(argc, argv, vorn::printMain,
                          {.synchronizedOutput = false, .takesStartPosition = false, .usage = vorn::printUsage});
}
