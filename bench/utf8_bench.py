#!/usr/bin/env python3
"""The editor beside nano on 5 MB UTF-8 files, in the same 80x25
pseudo-terminal as editor_bench.py: lines of CJK, and lines of emoji (with
skin tones, ZWJ sequences and flags). For each file: the time to the first
full screen, and the time and terminal bytes of a right arrow and of a
character of the file's kind typed mid-line (median and 90th percentile).
Usage: utf8_bench.py DATA_DIR NAME=VORNED... (one or more builds of the
editor, e.g. new=build/vorned old=../old/build/vorned). Not a test: run by
hand. Python 3 standard library only."""
import os, random, shutil, statistics, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from editor_bench import ANSI, QUIET_LOAD, Session  # noqa: E402

SIZE = 5 * 10**6
KEYS = 100
RUNS = 5
RIGHT = b"\x1b[C"

CJK = [chr(c) for c in range(0x4E00, 0x4E00 + 3000)] + ["\u3002", "\uFF0C", "\u3001"]
EMOJI = ([chr(c) for c in range(0x1F600, 0x1F650)] + [chr(c) for c in range(0x1F300, 0x1F360)] +
         ["\U0001F44D\U0001F3FD", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F1EB\U0001F1F7",
          "\u2764\uFE0F", " "])

FILES = {  # name: characters, the character typed
    "cjk": (CJK, "\u6F22"),
    "emoji": (EMOJI, "\U0001F600"),
}

PROFILES = {
    "vorned": dict(goto=lambda n: b"\x07%d\r" % n, quit=[b"\x1b", b"q"]),
    "nano": dict(goto=lambda n: b"\x1f%d\r" % n, quit=[b"\x18", b"n"]),
}


def make_file(path, characters):
    """Lines of 15 to 35 characters of the kind, always the same."""
    if os.path.exists(path) and os.path.getsize(path) >= SIZE:
        return
    r = random.Random(1)
    with open(path, "w", encoding="utf-8") as out:
        written = 0
        while written < SIZE:
            line = "".join(r.choice(characters) for _ in range(r.randint(15, 35))) + "\n"
            out.write(line)
            written += len(line.encode())


def keys(session, data, count):
    figures = [session.key(data) for _ in range(count)]
    times = sorted(t * 1000 for t, _ in figures)
    return times[len(times) // 2], times[len(times) * 9 // 10], statistics.median(b for _, b in figures)


def run(profile, exe, path, typed):
    lines = sum(1 for _ in open(path, encoding="utf-8"))
    first = open(path, encoding="utf-8").readline()[:5].encode()
    s = Session([exe, os.path.basename(path)], os.path.dirname(path))
    # The first screen: up to the last byte once the file's first line has
    # shown and output has been quiet for a while.
    last = s.start
    while first not in ANSI.sub(b"", s.out) and time.monotonic() - s.start < 60:
        got, at = s.read_until_quiet(0.05, 0.5)
        last = at if got else last
    got, at = s.read_until_quiet(QUIET_LOAD)
    fig = {"first screen ms": ((at if got else last) - s.start) * 1000}
    fig["right"] = keys(s, RIGHT, KEYS)
    s.key(PROFILES[profile]["goto"](lines // 2), QUIET_LOAD)
    for _ in range(5):
        s.key(RIGHT)
    fig["type"] = keys(s, typed.encode(), KEYS)
    s.finish(PROFILES[profile]["quit"])
    return fig


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    data = os.path.abspath(sys.argv[1])
    os.makedirs(data, exist_ok=True)
    editors = [(name, "vorned", os.path.abspath(exe)) for name, exe in (a.split("=", 1) for a in sys.argv[2:])]
    if shutil.which("nano"):
        editors.append(("nano", "nano", shutil.which("nano")))
    print("| file | editor | first screen ms | right ms med/p90 | right B | type ms med/p90 | type B |")
    print("|---|---|---|---|---|---|---|")
    for kind, (characters, typed) in FILES.items():
        path = os.path.join(data, "%s-5m.txt" % kind)
        make_file(path, characters)
        # Runs of the editors in turn, so that a busy moment of the machine
        # falls on all of them alike; each figure is the median over the runs.
        runs = {name: [] for name, _, _ in editors}
        for _ in range(RUNS):
            for name, profile, exe in editors:
                runs[name].append(run(profile, exe, path, typed))
        for name, _, _ in editors:
            figures = runs[name]
            median = lambda key, i: statistics.median(f[key][i] for f in figures)
            print("| %s | %s | %.1f | %.2f / %.2f | %d | %.2f / %.2f | %d |" % (
                kind, name, statistics.median(f["first screen ms"] for f in figures), median("right", 0),
                median("right", 1), median("right", 2), median("type", 0), median("type", 1), median("type", 2)),
                flush=True)


if __name__ == "__main__":
    main()
