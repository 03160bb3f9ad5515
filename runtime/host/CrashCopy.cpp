/*
 * Writes the changed text of a registered source to the first file name that takes it whole. Names
 * and source are set beforehand and kept in globals, so writeCrashCopy needs no arguments. The
 * text passes through a fixed stack buffer, which puts a CR before each LF when the source's line
 * ends ask for it.
 */
#include "runtime/host/CrashCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn::host {

namespace {

std::vector<std::string> crashNames;
CrashSource crashSource;

bool writeWhole(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Text mode through a buffer on the stack.
struct TextModeOutput {
  TextModeOutput(int descriptor, LineEnds form) : fd(descriptor), lineEnds(form) {}
  int fd;
  LineEnds lineEnds;
  std::size_t used = 0;
  char out[8192];

  bool put(std::string_view text) {
    for (char c : text) {
      // A character may need two bytes, CR and LF: with 8190 used a pair still fits, with 8191 the
      // buffer is written out first.
      if (used + 2 > sizeof out) {
        if (!writeWhole(fd, out, used)) return false;
        used = 0;
      }
      if (c == '\n' && lineEnds == LineEnds::crlf) out[used++] = '\r';
      out[used++] = c;
    }
    return true;
  }
  static bool putInto(void* output, std::string_view text) { return static_cast<TextModeOutput*>(output)->put(text); }
};

bool writeTextMode(int fd, const TextParts& text, LineEnds lineEnds) {
  TextModeOutput output(fd, lineEnds);
  bool written = text.pieces ? text.pieces->writeForCrash(&TextModeOutput::putInto, &output)
                             : output.put(text.first) && output.put(text.second);
  // put leaves the last bytes in the buffer; without this write the end of the text would be lost.
  return written && writeWhole(fd, output.out, output.used);
}

}  // namespace

void setCrashCopyNames(std::vector<std::string> names) { crashNames = std::move(names); }

void setCrashSource(CrashSource source) { crashSource = source; }

void writeCrashCopy() {
  if (!crashSource.parts || !crashSource.changed(crashSource.owner)) return;
  TextParts text = crashSource.parts(crashSource.owner);
  LineEnds lineEnds = crashSource.lineEnds ? crashSource.lineEnds(crashSource.owner) : LineEnds::crlf;
  for (const std::string& name : crashNames) {
    // O_EXCL refuses a name that exists, so the unlink below only removes a file created here.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) continue;  // taken, or the directory refuses: the next name
    bool written = writeTextMode(fd, text, lineEnds) && ::fsync(fd) == 0;
    ::close(fd);
    if (written) return;
    ::unlink(name.c_str());
  }
}

}  // namespace vorn::host
