#!/usr/bin/env python3
"""Instructions per key, counted by callgrind: the editor beside nano in the
same 80x25 pseudo-terminal as editor_bench.py, on ASCII lines and on the
5 MB CJK and emoji files of utf8_bench.py. Instruction counts do not change
with what else the machine is doing, so two builds can be told apart by a
percent or less where timings cannot.

For each editor and file: the file is loaded with callgrind's counting off,
the cursor taken down past the first screen; then counting goes on for each
of three phases of KEYS keys, each key answered before the next: a cursor
down that scrolls, a cursor right, a character typed mid-line (at the
middle line). Each figure is that phase's instructions over its keys, and
the bytes written to the terminal per key.

Usage: key_instructions.py DATA_DIR FILE... -- NAME=VORNED... where FILE is
a path, or cjk / emoji (made in DATA_DIR as utf8_bench.py makes them). nano
runs too when installed. Not a test: run by hand. Python 3 standard library,
valgrind."""
import os, re, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from editor_bench import ANSI, Session  # noqa: E402
import utf8_bench  # noqa: E402

KEYS = 40
QUIET = 0.15  # s: a key is answered when output has been quiet this long (callgrind is slow)
PROFILES = {
    "vorned": dict(goto=lambda n: b"\x07%d\r" % n, quit=[b"\x1b", b"q"]),
    "nano": dict(goto=lambda n: b"\x1f%d\r" % n, quit=[b"\x18", b"n"]),
}


class Counted(Session):
    """A session whose arrow keys follow the cursor-key mode the editor set."""

    def arrow(self, final):
        application = self.out.rfind(b"\x1b[?1h") > self.out.rfind(b"\x1b[?1l")
        return (b"\x1bO" if application else b"\x1b[") + final

    def control(self, *args):
        subprocess.run(["callgrind_control", *args, str(self.pid)], check=True, capture_output=True)


def total(dump):
    with open(dump) as f:
        for line in f:
            if line.startswith(("totals:", "summary:")):
                return int(line.split()[1])
    return 0


def run(profile, exe, path, typed, out):
    lines = sum(1 for _ in open(path, encoding="utf-8"))
    first = open(path, encoding="utf-8").readline()[:5].encode()
    log = os.path.join(out, "valgrind.log")
    base = os.path.join(out, "callgrind.out")
    s = Counted(["valgrind", "--tool=callgrind", "--instr-atstart=no", "--log-file=" + log,
                 "--callgrind-out-file=" + base, exe, os.path.basename(path)], os.path.dirname(path))
    while first not in ANSI.sub(b"", s.out) and time.monotonic() - s.start < 600:
        s.read_until_quiet(0.1, 1.0)
    s.read_until_quiet(3.0, 3600)  # the rest of a big file read, its title shown
    for _ in range(30):
        s.key(s.arrow(b"B"), QUIET)
    s.control("--instr=on")
    fig = {}

    def phase(name, keys):
        s.control("--zero")
        written = sum(s.key(k, QUIET)[1] for k in keys)
        before = set(os.listdir(out))
        s.control("--dump=" + name)
        dump = next(f for f in sorted(set(os.listdir(out)) - before, key=len))
        fig[name] = (total(os.path.join(out, dump)) / len(keys), written / len(keys))

    phase("down", [s.arrow(b"B")] * KEYS)
    phase("right", [s.arrow(b"C")] * KEYS)
    s.key(PROFILES[profile]["goto"](lines // 2), 1.0)
    for _ in range(5):
        s.key(s.arrow(b"C"), QUIET)
    phase("type", [t.encode() for t in typed][:KEYS])
    s.finish(PROFILES[profile]["quit"])
    return fig


def main():
    if "--" not in sys.argv or sys.argv.index("--") < 3:
        sys.exit(__doc__)
    cut = sys.argv.index("--")
    data = os.path.abspath(sys.argv[1])
    editors = [(name, "vorned", os.path.abspath(exe)) for name, exe in (a.split("=", 1) for a in sys.argv[cut + 1:])]
    if shutil.which("nano"):
        editors.append(("nano", "nano", shutil.which("nano")))
    print("| file | editor | down Ir/key | down B | right Ir/key | right B | type Ir/key | type B |")
    print("|---|---|---|---|---|---|---|---|")
    for name in sys.argv[2:cut]:
        if name in utf8_bench.FILES:
            characters, typed = utf8_bench.FILES[name]
            path = os.path.join(data, "%s-5m.txt" % name)
            utf8_bench.make_file(path, characters)
            typed = typed * KEYS
        else:
            path, typed = os.path.abspath(name), "abcdefghijklmnopqrstuvwxyz" * 2
        for editor, profile, exe in editors:
            out = tempfile.mkdtemp(prefix="key-instructions-")
            fig = run(profile, exe, path, typed, out)
            shutil.rmtree(out, ignore_errors=True)
            print("| %s | %s | %s |" % (os.path.basename(path), editor, " | ".join(
                "%.0f | %.0f" % fig[p] for p in ("down", "right", "type"))), flush=True)


if __name__ == "__main__":
    main()
