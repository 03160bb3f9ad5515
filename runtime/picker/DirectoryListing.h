#pragma once
// The names a picker lists: the plain files of a directory (regular files,
// also through symbolic links; no directories, no hidden dot files) that
// match a mask, sorted without regard to letter case. Read with opendir on
// the host path, so the current directory of the process never changes.
#include <string>
#include <vector>

#include "runtime/core/CharsetKind.h"
#include "runtime/core/Text.h"

namespace vorn {

struct DirectoryListing {
  Text shownDirectory;      // the directory listed, as code page 437 glyphs
  std::vector<Text> names;  // code page 437 names, as the name layer finds them again
  CharsetKind charset = CharsetKind::pc;  // the set both are shown in: the one names are in
};

// `directory` is a DOS-style directory text; the empty text, or one that
// names no directory that can be entered, lists the current directory.
DirectoryListing listDirectory(const Text& directory, const Text& mask);

}  // namespace vorn
