#pragma once
// The shape of UTF-8 bytes.

namespace vorn {

// A byte that continues a UTF-8 character (10xxxxxx): a character never
// starts with it, so no cut goes before it.
constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace vorn
