#include "vorned/Startup.h"
#include "runtime/services/Frame.h"

int main(int argc, char** argv) {
  return vorn::runProgram(argc, argv, vorn::editorMain, {.retraceWait = VORN_RETRACE_WAIT != 0});
}
