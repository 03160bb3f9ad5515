#pragma once
#include "runtime/core/Text.h"

namespace vorn {

// The editor program's entry operation.
void editorMain();
// Missing argument, existing file, or the missing-file menu.
bool openNamedFile(const Text& givenName);

}  // namespace vorn
