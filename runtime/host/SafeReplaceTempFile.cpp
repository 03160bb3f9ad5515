/*
 * Creates a randomly named file in a given directory and lets open itself decide whether the name
 * is free. Each try draws a fresh name, and on success the caller owns the open descriptor and the
 * file.
 */
#include "runtime/host/SafeReplaceTempFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <string>

namespace vorn::host {
namespace {

constexpr int attempts = 100;
constexpr const char* suffix = ".tmp";
constexpr std::size_t randomDigits = 12;

std::uint64_t randomNumber() {
  std::uint64_t value = 0;
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value) return value;
  // No entropy yet (early boot): unique enough with O_EXCL retrying.
  static std::uint64_t counter = 0;
  return (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(std::time(nullptr)) ^
         (++counter * 0x9e3779b97f4a7c15ULL);
}

std::string tempName(const std::string& name) {
  char digits[32];
  // The mask keeps 48 bits, which print as exactly the 12 digits that randomDigits counts.
  std::snprintf(digits, sizeof digits, "%012llx",
                static_cast<unsigned long long>(randomNumber() & 0xffffffffffffULL));
  // Long names are shortened so that the temporary name still fits.
  std::size_t room = NAME_MAX - 2 - randomDigits - std::char_traits<char>::length(suffix);
  // With a NAME_MAX of 255, room is 255 - 2 - 12 - 4 = 237 bytes, so the longest result is 255
  // again.
  return "." + name.substr(0, room) + "." + digits + suffix;
}

}  // namespace

Result<TempFile> createTempFile(const std::string& directory, const std::string& name) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string candidate = (directory == "/" ? "" : directory) + "/" + tempName(name);
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) return TempFile{fd, candidate};
    // Only a taken name is worth another try; other errors would not go away with a new name.
    if (errno != EEXIST) return Status::systemError(errno);
  }
  return Status::systemError(EEXIST);
}

}  // namespace vorn::host
