/*
 * Copies file content and extended attributes between open descriptors, reporting failures as a
 * Status. Content travels in one of two ways: appended at the target's own position, or written to
 * the same offsets it was read from. Replacing a file's content builds on the second way and then
 * cuts and syncs the target. Attributes are listed by path first, then read and set one by one.
 */
#include "runtime/host/FileCopy.h"

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/WriteAll.h"

namespace vorn::host {

namespace {

Status pwriteAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::systemError(errno);
    if (n == 0) return Status::systemError(EIO);  // a regular file never takes nothing; do not spin
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return {};
}

// ENODATA covers an attribute removed between the listing and the read; the other errors mean that
// attributes are unsupported or not permitted here.
bool skippable(const Status& attributeStatus) {
  int error = attributeStatus.errnum();
  return error == ENOTSUP || error == EPERM || error == EACCES || error == ENODATA;
}

// A list or value that `get` fills, read again if it grows between the size
// query and the read.
template <class Get>
Status readGrowing(std::vector<char>& into, Get get) {
  for (;;) {
    ssize_t size = get(nullptr, 0);
    if (size < 0) return Status::systemError(errno);
    into.resize(static_cast<std::size_t>(size));
    ssize_t got = get(into.data(), into.size());
    if (got >= 0) {
      // The value may have shrunk since the size query, so the buffer is cut to what was really
      // read.
      into.resize(static_cast<std::size_t>(got));
      return {};
    }
    // ERANGE means the buffer has become too small, so the loop asks for the size again; any other
    // error ends it.
    if (errno != ERANGE) return Status::systemError(errno);
  }
}

Status readAttribute(const std::string& path, const char* name, std::vector<char>& value) {
  return readGrowing(value, [&](char* data, std::size_t size) { return ::lgetxattr(path.c_str(), name, data, size); });
}

Status listAttributes(const std::string& path, std::vector<char>& names) {
  return readGrowing(names, [&](char* data, std::size_t size) { return ::llistxattr(path.c_str(), data, size); });
}

}  // namespace

ssize_t readAt(int fd, char* into, std::size_t size, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(fd, into + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    // A failure after some bytes have arrived still gives -1, so the caller never learns of the
    // partial read.
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

Status appendFileBytes(int from, std::uint64_t offset, std::uint64_t length, int to) {
  std::uint64_t copied = 0;
  bool inKernel = true;
  std::vector<char> buffer;
  while (copied < length) {
    // At most 1 GiB is asked for per round, so a 64-bit length fits the size type; a 3 GiB range
    // takes at least three rounds.
    std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, 1 << 30));
    ssize_t n;
    if (inKernel) {
      // The source offset is passed by pointer, which leaves the position of `from` alone, while
      // the null offset for `to` makes the kernel write at its position and advance it.
      loff_t at = static_cast<loff_t>(offset + copied);
      n = ::copy_file_range(from, &at, to, nullptr, step, 0);
      // Across file systems, or where the kernel cannot: read and write.
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
        // Only the method changes: `copied` is kept, so the fallback resumes after whatever the
        // kernel has already copied. EBADF is in the list because copy_file_range also gives it
        // for a target opened with O_APPEND.
        inKernel = false;
        continue;
      }
    } else {
      buffer.resize(1 << 16);
      n = ::pread(from, buffer.data(), std::min(step, buffer.size()), static_cast<off_t>(offset + copied));
      if (n > 0) {
        if (Status written = writeAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(n))); !written.ok())
          return written;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::systemError(errno);
    if (n == 0) return Status::systemError(EIO);  // the file is shorter than it was
    copied += static_cast<std::uint64_t>(n);
  }
  return {};
}

Status copyContent(int from, int to, off_t length, CopyProgress progress) {
  std::vector<char> buffer(1 << 16);
  off_t offset = 0;
  while (offset < length) {
    // For 150000 bytes the rounds ask for 65536, 65536 and 18928, and with full reads `progress`
    // hears 65536, 131072 and 150000.
    std::size_t want = static_cast<std::size_t>(
        std::min<off_t>(length - offset, static_cast<off_t>(buffer.size())));
    ssize_t n = ::pread(from, buffer.data(), want, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::systemError(errno);
    if (n == 0) return {};
    if (Status written = pwriteAll(to, buffer.data(), static_cast<std::size_t>(n), offset); !written.ok())
      return written;
    offset += n;
    if (progress != nullptr) progress(offset);
  }
  return {};
}

Status replaceContent(int from, int to, off_t length, CopyProgress progress) {
  if (Status copied = copyContent(from, to, length, progress); !copied.ok()) return copied;
  // Reached only after a successful copy, so a failed one leaves the target's length uncut. A
  // failed cut also skips the sync, and errno belongs to whichever call failed.
  if (::ftruncate(to, length) != 0 || ::fsync(to) != 0) return Status::systemError(errno);
  return {};
}

Status copyExtendedAttributes(const std::string& fromPath, int to) {
  std::vector<char> names;
  if (Status listed = listAttributes(fromPath, names); !listed.ok()) return skippable(listed) ? Status() : listed;
  std::vector<char> value;
  // The list holds names each ended by a zero byte: for "user.a" and "user.bc" the steps are 0 and
  // 7, and 15 ends the loop.
  for (std::size_t at = 0; at < names.size(); at += std::char_traits<char>::length(&names[at]) + 1) {
    const char* name = &names[at];
    if (Status read = readAttribute(fromPath, name, value); !read.ok()) {
      if (skippable(read)) continue;
      return read;
    }
    // Flags of 0 create the attribute or replace its value. Attributes that only the target has
    // are left in place.
    if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) {
      Status set = Status::systemError(errno);
      if (!skippable(set)) return set;
    }
  }
  return {};
}

}  // namespace vorn::host
