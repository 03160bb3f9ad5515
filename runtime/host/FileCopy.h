#pragma once
// Moving bytes between descriptors with every write checked: short writes
// are continued and EINTR retried, so a failure is always a real one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "runtime/core/Status.h"

namespace vorn::host {

// Told the bytes copied so far after each block of a copy.
using CopyProgress = void (*)(off_t copied);

// Up to `size` bytes of `fd` from `offset` into `into` (pread, EINTR
// retried): fewer only at the file's end; -1 with errno on a failure.
ssize_t readAt(int fd, char* into, std::size_t size, std::uint64_t offset);

// Bytes [offset, offset + length) of `from` to `to` at its position, copied
// by the kernel where it can (copy_file_range), read and written elsewhere.
Status appendFileBytes(int from, std::uint64_t offset, std::uint64_t length, int to);

// Bytes [0, length) of `from` to the same offsets of `to` (pread/pwrite:
// neither descriptor's position moves). Stops early at the end of `from`.
Status copyContent(int from, int to, off_t length, CopyProgress progress = nullptr);

// `to` made to hold bytes [0, length) of `from` and nothing after them, and
// synced. It is cut after it is written, not before: putting a file's old
// content back this way only rewrites blocks it already has.
Status replaceContent(int from, int to, off_t length, CopyProgress progress = nullptr);

// The extended attributes of the file at `fromPath` (not followed if it is a
// link) onto `to`. Attributes the file system or the process may not set are
// skipped: they cannot be kept by any means open to us.
Status copyExtendedAttributes(const std::string& fromPath, int to);

}  // namespace vorn::host
