#pragma once
// What saves of a file left when they were killed (their files, named as
// SafeReplaceTempFile says), sorted out when the file is next opened. A
// save's files are of no use once the file holds a whole text: the old one
// (the save had not touched the file yet) or the new one (the save was done
// but for removing them). A save written in place that was killed while the
// file held part of each text has both texts whole in its two files: which
// the file is to hold is the user's choice.
#include <string>
#include <vector>

#include "runtime/core/Status.h"

namespace vorn::host {

struct CutSave {
  std::string file;     // written in place; its name followed through links
  std::string oldText;  // the save's copy of the file's old text
  std::string newText;  // the save's new text
};

// Removes the files of no use that saves of the file at `hostPath` left, and
// returns the saves cut short while it held part of each text, whose files
// stay.
std::vector<CutSave> sortSaveLeftovers(const std::string& hostPath);

enum class CutSaveText { oldText, newText };

// The file made to hold `text` whole (in place, so that its other links hold
// it too, and synced), then the save's files removed. On failure they stay.
Status writeCutSaveText(const CutSave& save, CutSaveText text);

}  // namespace vorn::host
