/*
 * Grants a string ability only when the terminfo entry's text equals the listed form byte for
 * byte; an absent or differently spelt one leaves it false. Abilities that rest on two
 * capabilities, such as setting a scroll region and scrolling it, are granted together or not at
 * all.
 */
#include "runtime/terminal/DrawingAbilities.h"

#include <string_view>

#include "runtime/terminal/Cell.h"
#include "runtime/terminal/Terminfo.h"

namespace vorn {
namespace {

// The entry has capability `name`, spelt as one of `forms`.
bool has(const char* name, std::initializer_list<std::string_view> forms) {
  auto value = terminfo::stringCap(name);
  if (!value) return false;
  for (std::string_view form : forms)
    if (*value == form) return true;
  return false;
}

}  // namespace

DrawingAbilities terminfoDrawingAbilities() {
  DrawingAbilities a;
  a.scrollRegion = has("csr", {"\x1b[%i%p1%d;%p2%dr"}) && has("ind", {"\n"});
  a.insertLines = has("il1", {"\x1b[L"});
  a.insertChars = has("ich", {"\x1b[%p1%d@"});
  a.deleteChars = has("dch", {"\x1b[%p1%dP"});
  // The literals are split because \x1b7 would be read as one hex escape.
  a.saveCursor = has("sc", {"\x1b" "7"}) && has("rc", {"\x1b" "8"});
  a.columnAddress = has("hpa", {"\x1b[%i%p1%dG"});
  a.cursorBack = has("cub", {"\x1b[%p1%dD"});
  a.backColourErase = terminfo::flagCap("bce");
  a.tabs = has("ht", {"\t"}) && terminfo::numberCap("it") == tabWidth;
  return a;
}

}  // namespace vorn
