/*
 * Tells a blank answer from a name by its length, then its characters.
 */
#include "vorned/BlankAnswer.h"

namespace vorn {

namespace {
constexpr std::size_t longestBlankAnswer = 22;
}

bool isBlankAnswer(const Text& typedName) {
  return typedName.size() <= longestBlankAnswer &&
         typedName.find_first_not_of(' ') == Text::npos;
}

}  // namespace vorn
