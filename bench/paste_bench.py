#!/usr/bin/env python3
"""`make bench`: the editor's peak memory (VmHWM) for a bracketed paste of
50 MB into a small text, and for Ctrl-A Ctrl-C Ctrl-V over and over on a
16 KB text (the text stays as it is; its undo history must not grow with
every round). Fails when the paste costs more than about twice its size
(2.2 times) beyond the text it becomes (the undo step keeps it once), or the
rounds more than the undo allowance and a few times the text.
Usage: paste_bench.py VORNED DATA_DIR. Python 3 standard library only."""
import os, select, sys, tempfile

from editor_bench import Session, make_text

MB = 1 << 20
PASTE = 50 * 10**6
ROUNDS_TEXT = 16 * 1024
ROUNDS = 10000
UNDO_ALLOWANCE = 8 * MB  # runtime/engine/UndoHistory.h


def send(s, data):
    """Writes `data` as typed, taking in what the editor shows meanwhile."""
    view = memoryview(data)
    while view:
        readable, writable, _ = select.select([s.fd], [s.fd], [], 1.0)
        if readable:
            os.read(s.fd, 65536)
        if writable:
            view = view[os.write(s.fd, view[:65536]):]


def peak_of(exe, text, batches):
    """Peak memory in MB before and after the `batches` of keys typed into a
    file of `text`, each once the editor has shown what the one before did
    (keys typed faster than the editor takes them wait in its memory)."""
    work = tempfile.mkdtemp(prefix="paste-bench-")
    with open(os.path.join(work, "REPORT.TXT"), "wb") as f:
        f.write(text)
    s = Session([exe, "report.txt"], work)
    s.read_until_quiet(0.5)
    before = s.peak_kb() / 1024
    for keys in batches:
        send(s, keys)
        s.read_until_quiet(0.02)
    s.read_until_quiet(2.0)
    after = s.peak_kb() / 1024
    s.finish([b"\x1b", b"q"])
    return before, after


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: paste_bench.py VORNED DATA_DIR")
    exe = os.path.abspath(sys.argv[1])
    os.makedirs(sys.argv[2], exist_ok=True)
    source = os.path.join(sys.argv[2], "text-%d.txt" % PASTE)
    make_text(source, PASTE)
    with open(source, "rb") as f:
        pasted = f.read(PASTE)
    failed = False

    start, peak = peak_of(exe, b"first\n", [b"\x1b[200~" + pasted + b"\x1b[201~"])
    beyond = peak - start - PASTE / MB
    print("\nA bracketed paste of %d MB: peak %.1f MB (at the start %.1f MB), %.2f times the paste beyond the text"
          % (PASTE // 10**6, peak, start, beyond / (PASTE / MB)))
    if beyond > 2.2 * PASTE / MB:
        print("  more than about twice the paste beyond the text")
        failed = True

    start, peak = peak_of(exe, pasted[:ROUNDS_TEXT], [b"\x01\x03\x16" * 100] * (ROUNDS // 100))
    print("Ctrl-A Ctrl-C Ctrl-V %d times on %d KB: peak %.1f MB (at the start %.1f MB)"
          % (ROUNDS, ROUNDS_TEXT // 1024, peak, start))
    if peak - start > (UNDO_ALLOWANCE + 8 * ROUNDS_TEXT) * 1.25 / MB:
        print("  more than the undo allowance and a few times the text")
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
