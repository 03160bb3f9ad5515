#include "runtime/host/PrintServiceLibrary.h"

#include <dlfcn.h>

namespace vorn::host {

namespace {

// The library of the Debian package libcups2, by its versioned name: the
// unversioned one exists only where the development package is installed.
constexpr const char* libraryName = "libcups.so.2";

template <class Function>
bool find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

// The whole table, or nothing: a library without one of the functions is
// not the one this program was built for.
bool fill(void* library, PrintServiceLibrary& f) {
// Each function is looked up by its own name.
#define VORN_FIND(name) find(library, #name, f.name)
  return VORN_FIND(cupsServer) && VORN_FIND(ippPort) && VORN_FIND(cupsEncryption) &&
         VORN_FIND(cupsSetPasswordCB2) && VORN_FIND(cupsLastErrorString) && VORN_FIND(httpConnect2) &&
         VORN_FIND(httpSetTimeout) && VORN_FIND(httpGetFd) && VORN_FIND(httpError) && VORN_FIND(httpClose) &&
         VORN_FIND(cupsGetNamedDest) && VORN_FIND(cupsFreeDests) && VORN_FIND(cupsCreateJob) &&
         VORN_FIND(cupsStartDocument) && VORN_FIND(cupsWriteRequestData) && VORN_FIND(cupsFinishDocument) &&
         VORN_FIND(cupsCancelJob2);
#undef VORN_FIND
}

const PrintServiceLibrary* load() {
  static PrintServiceLibrary functions;
  void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  if (fill(library, functions)) return &functions;
  ::dlclose(library);
  return nullptr;
}

}  // namespace

const PrintServiceLibrary* printServiceLibrary() {
  static const PrintServiceLibrary* const loaded = load();
  return loaded;
}

}  // namespace vorn::host
