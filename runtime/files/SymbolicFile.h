#pragma once

namespace vorn {

// The fourteen symbolic files, numbered 1 to 14 in this order: one set of
// names for the devices and files that every program of the VORN suite
// shares, so that a number means the same file in each of them. The first
// four are the devices, always open; the other ten are files a program opens
// under a name. These two programs use the keyboard, the screen and the
// printer, infid (the file vornprint prints) and savefid (the file the
// editor saves to; a save to PRN or COM1 reaches the printer or the serial
// port through it). They never open the other eight files: those stay in
// the set so that every number keeps its meaning.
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
