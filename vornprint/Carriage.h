#pragma once

namespace vorn {

// Prints every remaining line of the current input with first-column
// carriage control; fails only when the printer refuses a line end.
bool printLines();
// The paper advance for a control character, to the current output.
bool carriageControl(char control);

}  // namespace vorn
