#pragma once
// The two character sets bytes are read in: the PC set (code page 437, every
// byte one character) and UTF-8.
namespace vorn {

enum class CharsetKind { pc, utf8 };

}  // namespace vorn
