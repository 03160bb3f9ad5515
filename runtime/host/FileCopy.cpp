#include "runtime/host/FileCopy.h"

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vorn::host {

int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // a regular file never takes nothing; do not spin
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

namespace {

int pwriteAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return 0;
}

bool skippableAttributeError(int error) {
  return error == ENOTSUP || error == EPERM || error == EACCES || error == ENODATA;
}

// One attribute's value, read again if it grows between the two calls.
int readAttribute(const std::string& path, const char* name, std::vector<char>& value) {
  for (;;) {
    ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<std::size_t>(size));
    ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

int listAttributes(const std::string& path, std::vector<char>& names) {
  for (;;) {
    ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno;
    names.resize(static_cast<std::size_t>(size));
    ssize_t got = ::llistxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

}  // namespace

int copyContent(int from, int to, off_t length) {
  std::vector<char> buffer(1 << 16);
  off_t offset = 0;
  while (offset < length) {
    std::size_t want = static_cast<std::size_t>(
        std::min<off_t>(length - offset, static_cast<off_t>(buffer.size())));
    ssize_t n = ::pread(from, buffer.data(), want, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (int error = pwriteAll(to, buffer.data(), static_cast<std::size_t>(n), offset)) return error;
    offset += n;
  }
  return 0;
}

int copyExtendedAttributes(const std::string& fromPath, int to) {
  std::vector<char> names;
  if (int error = listAttributes(fromPath, names)) return skippableAttributeError(error) ? 0 : error;
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::char_traits<char>::length(&names[at]) + 1) {
    const char* name = &names[at];
    if (int error = readAttribute(fromPath, name, value)) {
      if (skippableAttributeError(error)) continue;
      return error;
    }
    if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0 && !skippableAttributeError(errno))
      return errno;
  }
  return 0;
}

}  // namespace vorn::host
