#!/usr/bin/env python3
"""`make bench`: the editor beside vim and nano (those of them that are
installed; nothing is installed here), each in the same 80x25
pseudo-terminal with the same keys on the same generated files. For each
file: the time to the first full screen, peak memory, the time and terminal
bytes of a cursor move (down, at the bottom row: a scroll) and of a
character typed mid-line, the time of Ctrl-End; then vorned's figures as
ratios against the best peer (below 1: better than every peer).
Usage: editor_bench.py VORNED DATA_DIR. Python 3 standard library only."""
import os, pty, random, re, select, shutil, signal, statistics, struct, sys, tempfile, time
import fcntl, termios

QUIET_LOAD = 0.5   # s of silence after which a screen counts as complete
QUIET_KEY = 0.05
KEYS = 100         # moves and typed characters per run
ANSI = re.compile(rb"\x1b(\[[0-9;?$]*[ -/]*[@-~]|[78=>M])")

DOWN, CTRL_END, ESC = b"\x1b[B", b"\x1b[1;5F", b"\x1b"

# How each editor is started, reaches a line, types, goes to the end, quits.
PROFILES = {
    "vorned": dict(cmd=lambda exe, f: [exe, f], goto=lambda n: b"\x07%d\r" % n,
                   type_begin=b"", type_end=b"", quit=[ESC, b"q"]),
    "vim": dict(cmd=lambda exe, f: [exe, "-u", "NONE", "-N", f], goto=lambda n: b"%dG" % n,
                type_begin=b"i", type_end=ESC, quit=[ESC, b":q!\r"]),
    "nano": dict(cmd=lambda exe, f: [exe, f], goto=lambda n: b"\x1f%d\r" % n,
                 type_begin=b"", type_end=b"", quit=[b"\x18", b"n"]),
}


def make_text(path, size):
    """Lines of 40 to 100 printable characters, always the same."""
    if os.path.exists(path) and os.path.getsize(path) >= size:
        return
    r = random.Random(1)
    words = ["".join(r.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(r.randint(1, 10))) for _ in range(5000)]
    with open(path, "w") as out:
        written = 0
        while written < size:
            line, target = r.choice(words).capitalize(), r.randint(40, 100)
            while len(line) < target:
                line += " " + r.choice(words)
            line = line[:target] + "\n"
            out.write(line)
            written += len(line)


class Session:
    def __init__(self, argv, cwd):
        self.home = tempfile.mkdtemp(prefix="editor-bench-home-")
        env = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "HOME": self.home, "PATH": os.environ["PATH"]}
        self.start = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.out = b""

    def read_until_quiet(self, quiet, limit=60.0):
        """Output until `quiet` s pass without any: (bytes, time of the last byte)."""
        got, last, end = b"", time.monotonic(), time.monotonic() + limit
        while time.monotonic() < end:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got, last = got + chunk, time.monotonic()
        self.out += got
        return got, last

    def key(self, data, quiet=QUIET_KEY):
        sent = time.monotonic()
        os.write(self.fd, data)
        got, last = self.read_until_quiet(quiet)
        return max(0.0, last - sent), len(got)

    def peak_kb(self):
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def finish(self, quit_keys):
        for k in quit_keys:
            os.write(self.fd, k)
            self.read_until_quiet(0.2, 2.0)
        for sig in (None, signal.SIGTERM, signal.SIGKILL):
            if sig:
                os.kill(self.pid, sig)
            for _ in range(50):
                if os.waitpid(self.pid, os.WNOHANG)[0]:
                    os.close(self.fd)
                    shutil.rmtree(self.home, ignore_errors=True)
                    return
                time.sleep(0.05)


def run(name, exe, path):
    prof = PROFILES[name]
    lines = sum(1 for _ in open(path))
    first = open(path).readline()[:20].encode()
    s = Session(prof["cmd"](exe, os.path.basename(path)), os.path.dirname(path))
    # The first screen: the file's first line shown, then quiet.
    while first not in ANSI.sub(b"", s.out) and time.monotonic() - s.start < 60:
        s.read_until_quiet(0.05, 0.5)
    _, last = s.read_until_quiet(QUIET_LOAD)
    fig = {"load s": last - s.start, "peak MB": s.peak_kb() / 1024}
    moves = [s.key(DOWN) for _ in range(KEYS)][30:]  # past the first screen: each one scrolls
    fig["move ms"] = statistics.median(t for t, _ in moves) * 1000
    fig["move B"] = statistics.median(b for _, b in moves)
    s.key(prof["goto"](lines // 2), QUIET_LOAD)
    if prof["type_begin"]:
        s.key(prof["type_begin"])
    typed = [s.key(bytes([ord("a") + i % 26])) for i in range(KEYS)]
    fig["type ms"] = statistics.median(t for t, _ in typed) * 1000
    fig["type B"] = statistics.median(b for _, b in typed)
    if prof["type_end"]:
        s.key(prof["type_end"])
    fig["Ctrl-End ms"] = s.key(CTRL_END, 0.2)[0] * 1000
    fig["peak MB"] = max(fig["peak MB"], s.peak_kb() / 1024)
    s.finish(prof["quit"])
    return fig


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: editor_bench.py VORNED DATA_DIR")
    editors = {"vorned": os.path.abspath(sys.argv[1])}
    for peer in ("vim", "nano"):
        if shutil.which(peer):
            editors[peer] = shutil.which(peer)
    os.makedirs(sys.argv[2], exist_ok=True)
    for label, size in (("1 MB", 10**6), ("10 MB", 10**7)):
        path = os.path.join(sys.argv[2], "text-%d.txt" % size)
        make_text(path, size)
        figs = {name: run(name, exe, path) for name, exe in editors.items()}
        names = list(figs["vorned"])
        print("\n%s of lines, %s" % (label, ", ".join(editors)))
        print("  %-12s" % "" + "".join("%12s" % n for n in names))
        for name, fig in figs.items():
            print("  %-12s" % name + "".join("%12.2f" % fig[n] for n in names))
        peers = [f for n, f in figs.items() if n != "vorned"]
        if peers:
            ratios = ["%12.2f" % (figs["vorned"][n] / max(1e-9, min(p[n] for p in peers))) for n in names]
            print("  %-12s" % "vorned/best" + "".join(ratios))
    if len(editors) == 1:
        print("\n(neither vim nor nano is installed: no ratios)")


if __name__ == "__main__":
    main()
