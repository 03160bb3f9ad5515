#include "vornprint/Startup.h"
#include "runtime/services/Frame.h"

int main(int argc, char** argv) {
  return vorn::runProgram(argc, argv, vorn::printMain, {.synchronizedOutput = false});
}
