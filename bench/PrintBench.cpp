// Throughput and peak memory of vornprint on two big files, beside `cat` (the
// ceiling: a plain copy) and an awk program doing the same carriage-control
// transform. vornprint runs in a pseudo-terminal with the printer bound to a
// file (VORN_PRINTER). Usage: print_bench VORNPRINT DATA_DIR
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t shortLinesSize = 1ull << 30;       // 1 GiB
constexpr std::uint64_t oneLineSize = 200ull << 20;        // 200 MiB
constexpr double targetCatRatio = 0.5;
constexpr double targetAwkRatio = 5.0;
constexpr long targetRssKiB = 10 * 1024;

// The same transform as the print loop, for comparison: CRs dropped, the
// first column consumed as carriage control, CR CR LF after every line.
const char* awkProgram =
    "BEGIN { ORS = \"\" }\n"
    "{ gsub(/\\r/, \"\"); sub(/\\000.*/, \"\")\n"
    "  if ($0 == \"\") { print \"\\r\\r\\n\"; next }\n"
    "  c = substr($0, 1, 1)\n"
    "  if (c == \"0\") print \"\\r\\r\\n\"; else if (c == \"1\") print \"\\f\"\n"
    "  print substr($0, 2) \"\\r\\r\\n\" }\n";

struct Run {
  double seconds = 0;
  long maxRssKiB = 0;
  bool ok = false;
  bool stopped = false;  // ran out of time: its throughput is an upper bound
};

// awk reads a record of hundreds of megabytes in quadratic time; it is
// stopped here and its speed given as at most what it reached.
constexpr std::chrono::seconds timeLimit{60};

// Report-like lines: a control character, then 0 to 72 bytes of text.
void writeShortLines(const std::string& path, std::uint64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  const char controls[] = {' ', ' ', ' ', ' ', '0', '1', '+', 'A'};
  const char text[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,-";
  for (std::uint64_t written = 0; written < size;) {
    block.clear();
    while (block.size() < (1u << 20)) {
      block += controls[(next() >> 16) % sizeof controls];
      std::uint32_t length = (next() >> 16) % 73;
      for (std::uint32_t i = 0; i < length; ++i) block += text[(next() >> 16) % (sizeof text - 1)];
      block += (next() >> 16) % 16 == 0 ? "\r\n" : "\n";
    }
    std::uint64_t n = std::min<std::uint64_t>(block.size(), size - written);
    out.write(block.data(), static_cast<std::streamsize>(n));
    written += n;
  }
}

void writeOneLine(const std::string& path, std::uint64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1u << 20, 'x');
  block[0] = ' ';
  for (std::uint64_t written = 0; written < size; written += block.size()) {
    out.write(block.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(block.size(), size - written)));
    block[0] = 'x';
  }
}

void ensure(const std::string& path, std::uint64_t size, void (*make)(const std::string&, std::uint64_t)) {
  std::error_code ec;
  if (fs::file_size(path, ec) == size) return;
  std::printf("generating %s (%llu MiB)...\n", path.c_str(), static_cast<unsigned long long>(size >> 20));
  std::fflush(stdout);
  make(path, size);
}

// Waits for `pid`, draining `ptyMaster` (if any) so that the child never
// blocks on its screen output.
Run finish(pid_t pid, int ptyMaster, Clock::time_point started) {
  Run run;
  rusage usage{};
  int status = 0;
  char buffer[4096];
  for (;;) {
    pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (!run.stopped && Clock::now() - started > timeLimit) {
      ::kill(pid, SIGKILL);
      run.stopped = true;
    }
    pollfd p{ptyMaster, POLLIN, 0};
    if (::poll(&p, ptyMaster >= 0 ? 1 : 0, 5) > 0 && ::read(ptyMaster, buffer, sizeof buffer) < 0) {
    }
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  run.maxRssKiB = usage.ru_maxrss;
  run.ok = !run.stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

Run runVornprint(const std::string& program, const std::string& input, const std::string& output) {
  std::ofstream(output, std::ios::trunc);  // the printer appends: start empty
  int master = -1;
  winsize size{25, 80, 0, 0};
  auto started = Clock::now();
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("VORN_PRINTER", output.c_str(), 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(program.c_str(), program.c_str(), input.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return finish(pid, master, started);
}

// A command with its standard output to `output`.
Run runToFile(const std::vector<std::string>& command, const std::string& output) {
  // O_TRUNC, never a remove: the output may be /dev/null. Emptied before the
  // clock starts, as for vornprint: freeing the last run's gigabyte is no
  // part of the copy.
  int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto started = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(127);
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (fd >= 0) ::close(fd);
  return finish(pid, -1, started);
}

// The fastest of three runs, with the largest peak memory of them.
template <typename Start>
Run best(Start start) {
  Run fastest = start();
  long rss = fastest.maxRssKiB;
  bool ok = fastest.ok;
  for (int i = 1; i < 3; ++i) {
    Run next = start();
    rss = std::max(rss, next.maxRssKiB);
    ok = ok && next.ok;
    if (next.seconds < fastest.seconds) fastest = next;
  }
  fastest.maxRssKiB = rss;
  fastest.ok = ok;
  return fastest;
}

double mbPerSecond(std::uint64_t bytes, const Run& run) { return bytes / 1e6 / run.seconds; }

bool report(const char* name, std::uint64_t bytes, const Run& print, const Run& cat, const Run& awk) {
  double p = mbPerSecond(bytes, print), c = mbPerSecond(bytes, cat), a = mbPerSecond(bytes, awk);
  std::printf("\n%s (%llu MB)\n", name, static_cast<unsigned long long>(bytes / 1000000));
  std::printf("  %-10s %9s %8s %12s\n", "", "MB/s", "s", "peak RSS KiB");
  std::printf("  %-10s %9.0f %8.2f %12ld%s\n", "vornprint", p, print.seconds, print.maxRssKiB,
              print.ok ? "" : "  (failed)");
  std::printf("  %-10s %9.0f %8.2f %12ld\n", "cat", c, cat.seconds, cat.maxRssKiB);
  std::printf("  %-10s %9.0f %8.2f %12ld%s\n", "awk", a, awk.seconds, awk.maxRssKiB,
              awk.stopped ? "  (stopped: at most this fast)" : awk.ok ? "" : "  (failed)");
  bool catOk = p >= targetCatRatio * c, awkOk = p >= targetAwkRatio * a, rssOk = print.maxRssKiB < targetRssKiB;
  std::printf("  vornprint/cat %.2f (target >= %.1f) %s\n", p / c, targetCatRatio, catOk ? "met" : "MISSED");
  std::printf("  vornprint/awk %s%.1f (target >= %.0f) %s\n", awk.stopped ? "at least " : "", p / a,
              targetAwkRatio, awkOk ? "met" : "MISSED");
  std::printf("  peak RSS %.1f MiB (target < 10) %s\n", print.maxRssKiB / 1024.0, rssOk ? "met" : "MISSED");
  return print.ok && catOk && awkOk && rssOk;
}

bool bench(const std::string& program, const std::string& dir, const char* name, const std::string& input,
           std::uint64_t bytes) {
  std::string output = dir + "/out.prn";
  runToFile({"cat", input}, "/dev/null");  // the input in the page cache for all three
  // Best of three for the fast two: other work on the machine only slows.
  Run print = best([&] { return runVornprint(program, input, output); });
  Run cat = best([&] { return runToFile({"cat", input}, output); });
  Run awk = runToFile({"awk", awkProgram, input}, output);
  fs::remove(output);
  return report(name, bytes, print, cat, awk);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s VORNPRINT DATA_DIR\n", argv[0]);
    return 2;
  }
  std::string program = fs::absolute(argv[1]).string(), dir = argv[2];
  fs::create_directories(dir);
  std::string shortLines = dir + "/short-lines.lst", oneLine = dir + "/one-line.lst";
  ensure(shortLines, shortLinesSize, writeShortLines);
  ensure(oneLine, oneLineSize, writeOneLine);
  bool met = bench(program, dir, "1 GiB of short lines", shortLines, shortLinesSize);
  met = bench(program, dir, "200 MiB in one line without line feeds", oneLine, oneLineSize) && met;
  std::printf("\n(cat copies inside the kernel where it can, without reading the data itself:\n"
              " it is the ceiling of a plain copy, not of a program that looks at every byte.)\n");
  std::printf("\n%s\n", met ? "All targets met." : "Some targets missed.");
  return met ? 0 : 1;
}
