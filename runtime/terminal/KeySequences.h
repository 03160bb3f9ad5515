#pragma once
// Which key a terminal means by a sequence: the fixed sequences that do not
// follow the CSI pattern, the final bytes and the numbers of CSI n ~, and the
// key capabilities of terminfo.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/terminal/KeyEvent.h"
#include "runtime/terminal/PcKeys.h"

namespace vorn {

using SequenceTable = std::vector<std::pair<std::string, KeyEvent>>;

// Linux console F1-F5 (ESC [ [ A-E) and rxvt's Ctrl-cursor keys (ESC O a-d).
SequenceTable builtInSequences();

// The key sequences declared by the terminfo entry for $TERM.
SequenceTable terminfoSequences();

// The key of CSI/SS3 with a letter final (ESC [ A, ESC O P, ESC [ 1;5 D);
// rxvt's ESC [ a-d are the shifted cursor keys.
std::optional<PcKey> keyOfFinal(char final, bool& shifted);

// The key of ESC [ n ~ in xterm, rxvt and console numbering; rxvt's and the
// console's shifted F3-F10 (25-34) come back `shifted`.
std::optional<PcKey> keyOfNumber(int number, bool& shifted);

}  // namespace vorn
