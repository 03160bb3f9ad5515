#pragma once

namespace vorn {

// The suite's fourteen symbolic files, numbered 1 to 14 in this order.
enum class SymbolicFile : int {
  keyboard = 1,
  screen,
  printer,
  com1,
  infid,
  outfid,
  savefid,
  cmdfile,
  vornprof,
  progdat,
  repfid,
  datafid,
  incld,
  typefile,
};

inline constexpr int symbolicFileCount = 14;

}  // namespace vorn
