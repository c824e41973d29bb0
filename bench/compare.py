#!/usr/bin/env python3
"""Times whole runs of nonattack against the floor of the work each must do.

On the 4x4 board (the default build):
  write:   piece code 6, mode 1, 8 pieces (12,870 arrangements written)
  search:  piece code 6, mode 2 (every set of cells tried)
On the 8x8 chessboard (the chessboard build):
  castles: mode 1, 8 castles (40,320 arrangements written)
  knights: mode 2 for knights
  code6:   mode 2 for piece code 6, a piece that attacks nothing

A run that writes arrangements is set against a program that only empties
output.txt and appends the same blocks, each with its own open, write and
close; a run that prints a maximal number against a process that only starts
and prints the same text. Runs alternate, program then floor, over many
rounds; the table gives the median, min and max wall time of each, the ratio
of the medians, and the peak resident memory.

On a 16x16 board (the side16 build), mode 2 for every piece code is timed on
its own against its target: each whole run under one second.

Listings on boards of other sides, where dead ends outnumber the boards
found, are each set against the floor for their own output.txt (LISTINGS
below; the build for side N is build-sideN, or set with --side N=DIR).

Piece code 6 is a piece that attacks nothing: every set of cells counts.

Every run has its standard error on a pseudo-terminal, as at a person's
console, so a listing runs with its progress watcher in place.
"""
import argparse
import os
import pty
import shutil
import statistics
import subprocess
import sys
import tempfile

# name, board, standard input, floor ("write" or "print"), target ratio
PAIRS = [
    ("write", "4x4", "6 1 8\n", "write", 1.10),
    ("search", "4x4", "6 2\n", "print", 1.25),
    ("castles", "8x8", "5 1 8\n", "write", 1.10),
    ("knights", "8x8", "1 2\n", "print", 1.25),
    ("code6", "8x8", "6 2\n", "print", 1.25),
]
# name, side, standard input, target ratio
LISTINGS = [
    ("12 bishops", 8, "4 1 12\n", 1.25),
    ("13 bishops", 8, "4 1 13\n", 1.25),
    ("16 kings", 8, "2 1 16\n", 1.25),
    ("28 knights", 8, "1 1 28\n", 1.25),
    ("18 bishops", 10, "4 1 18\n", 1.5),
    ("10 queens", 10, "3 1 10\n", 2.0),
    ("35 kings", 11, "2 1 35\n", 2.0),
    ("12 queens", 12, "3 1 12\n", 3.0),
    ("48 kings", 13, "2 1 48\n", 2.0),
    ("14 queens", 14, "3 1 14\n", 3.0),
    ("30 bishops", 16, "4 1 30\n", 2.0),
]
SIDE16_CODES = range(1, 7)
SIDE16_LIMIT = 1.0  # seconds for a whole run
MEASURE = None  # the helper that times one run, from the build folder
TERMINAL = None  # the slave side of the pseudo-terminal for standard error


def run(argv, folder, stdin_path):
    """One whole run in `folder`, timed by the measure helper: wall seconds
    and peak memory in KiB."""
    result = subprocess.run([MEASURE, stdin_path, folder, *argv], stdout=subprocess.PIPE,
                            stderr=TERMINAL, text=True, check=False,
                            env=dict(os.environ, TERM="xterm"))
    if result.returncode != 0:
        sys.exit(f"{argv[0]} did not run cleanly")
    seconds, peak = result.stdout.split()
    return float(seconds), int(peak)


def capture(argv, folder, stdin_path):
    """One run with its standard output kept, to learn what it prints."""
    out_path = os.path.join(folder, "..", "stdout")
    with open(stdin_path, "rb") as stdin, open(out_path, "wb") as out:
        previous = os.getcwd()
        os.chdir(folder)
        try:
            pid = os.posix_spawn(argv[0], argv, os.environ,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, stdin.fileno(), 0),
                                               (os.POSIX_SPAWN_DUP2, out.fileno(), 1)])
            os.waitpid(pid, 0)
        finally:
            os.chdir(previous)
    with open(out_path, "rb") as out:
        return out.read()


def median_min_max(samples):
    return statistics.median(samples), min(samples), max(samples)


def milliseconds(samples):
    median, low, high = median_min_max([t * 1000 for t in samples])
    return f"{median:>8.2f} ({low:.2f}-{high:.2f})"


def executable(build, name):
    path = os.path.abspath(os.path.join(build, "bin", name))
    if not os.access(path, os.X_OK):
        sys.exit(f"{path} is missing: build the project first (see the README)")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build",
                        help="the 4x4 build, which also holds the floors (default: build)")
    parser.add_argument("--chessboard", default="build-chessboard",
                        help="the 8x8 build (default: build-chessboard)")
    parser.add_argument("--side16", default="build-side16",
                        help="the 16x16 build (default: build-side16)")
    parser.add_argument("--side", action="append", default=[], metavar="N=DIR",
                        help="the build for board side N (default: build-sideN)")
    parser.add_argument("--rounds", type=int, default=51, help="runs of each (default: 51)")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1: a median needs a run")
    side_builds = {side: f"build-side{side}" for _, side, _, _ in LISTINGS}
    side_builds[8] = args.chessboard
    side_builds[16] = args.side16
    for choice in args.side:
        side, _, folder = choice.partition("=")
        if not side.isdigit() or not folder:
            parser.error(f"--side {choice}: give it as N=DIR")
        side_builds[int(side)] = folder

    global MEASURE, TERMINAL
    MEASURE = executable(args.build, "measure")
    master, TERMINAL = pty.openpty()
    floor, start_only = (executable(args.build, name) for name in ("floor", "start_only"))
    programs = {"4x4": executable(args.build, "nonattack"),
                "8x8": executable(args.chessboard, "nonattack")}
    side16 = executable(args.side16, "nonattack")
    by_side = {side: executable(folder, "nonattack") for side, folder in side_builds.items()}

    root = tempfile.mkdtemp(prefix="nonattack-compare-")
    try:
        work = os.path.join(root, "work")
        os.mkdir(work)

        def input_file(name, text):
            path = os.path.join(root, name + ".in")
            with open(path, "w") as f:
                f.write(text)
            return path

        def write_floor(name, program, stdin_path):
            """The floor of a listing: the same blocks, written as it writes them."""
            capture([program], work, stdin_path)
            reference = os.path.join(root, name.replace(" ", "-") + ".txt")
            shutil.copy(os.path.join(work, "output.txt"), reference)
            run([floor, reference], work, stdin_path)
            with open(reference, "rb") as a, open(os.path.join(work, "output.txt"), "rb") as b:
                if a.read() != b.read():
                    sys.exit(f"{name}: the floor wrote another file than nonattack")
            return [floor, reference]

        # Each floor reproduces what its run leaves: the arrangement file, or
        # the printed text.
        pairs = {}
        for name, board, text, kind, target in PAIRS:
            stdin_path = input_file(name, text)
            program = programs[board]
            if kind == "write":
                base = write_floor(name, program, stdin_path)
            else:
                base = [start_only, capture([program], work, stdin_path).decode()]
            pairs[name] = (board, [program], base, stdin_path, target)
        for name, side, text, target in LISTINGS:
            stdin_path = input_file(name.replace(" ", "-") + f"-{side}", text)
            program = by_side[side]
            base = write_floor(name, program, stdin_path)
            boards = capture([program], work, stdin_path).decode().split()[-1]
            pairs[name] = (f"{side}x{side}", [program], base, stdin_path, target, boards)

        times = {name: ([], []) for name in pairs}
        peaks = {name: [0, 0] for name in pairs}
        side16_inputs = {code: input_file(f"side16-{code}", f"{code} 2\n") for code in SIDE16_CODES}
        side16_times = {code: [] for code in SIDE16_CODES}
        side16_answers = {code: capture([side16], work, side16_inputs[code]).decode().split()[-1]
                          for code in SIDE16_CODES}
        for _ in range(args.rounds):
            for name, (_, mine, base, stdin_path, *_) in pairs.items():
                for side, argv in enumerate((mine, base)):
                    seconds, peak = run(argv, work, stdin_path)
                    times[name][side].append(seconds)
                    peaks[name][side] = max(peaks[name][side], peak)
            for code in SIDE16_CODES:
                side16_times[code].append(run([side16], work, side16_inputs[code])[0])

    finally:
        shutil.rmtree(root, ignore_errors=True)
        os.close(TERMINAL)
        os.close(master)

    print(f"{args.rounds} rounds; wall time in ms as median (min-max); peak memory in KiB")
    print(f"{'run':<8} {'board':<5} {'nonattack':>22} {'floor':>22} {'ratio':>6} {'target':>10}"
          f" {'peak':>6} {'floor peak':>10}")
    for name, board, _, _, target in PAIRS:
        mine, base = times[name]
        ratio = statistics.median(mine) / statistics.median(base)
        verdict = "met" if ratio <= target else "MISSED"
        print(f"{name:<8} {board:<5} {milliseconds(mine)} {milliseconds(base)}"
              f" {ratio:>6.3f} {'<=' + format(target, '.2f') + ' ' + verdict:>10}"
              f" {peaks[name][0]:>6} {peaks[name][1]:>10}")
    print()
    print("Listings against the floor for their own output.txt; ratio of the medians,"
          " and its min and max over the rounds")
    print(f"{'listing':<11} {'board':<5} {'boards':>9} {'nonattack':>26} {'floor':>26}"
          f" {'ratio (min-max)':>22} {'target':>10} {'peak':>6}")
    for name, side, _, target in LISTINGS:
        board, _, _, _, _, boards = pairs[name]
        mine, base = times[name]
        ratio = statistics.median(mine) / statistics.median(base)
        each = [a / b for a, b in zip(mine, base)]
        verdict = "met" if ratio <= target else "MISSED"
        print(f"{name:<11} {board:<5} {boards:>9} {milliseconds(mine):>26} {milliseconds(base):>26}"
              f" {ratio:>6.3f} ({min(each):.3f}-{max(each):.3f})"
              f" {'<=' + format(target, '.2f') + ' ' + verdict:>10} {peaks[name][0]:>6}")
    print()
    print(f"16x16 board, mode 2; wall time in ms as median (min-max); target: every run"
          f" under {SIDE16_LIMIT * 1000:.0f} ms")
    print(f"{'code':<5} {'maximum':>7} {'nonattack':>24} {'target':>7}")
    for code in SIDE16_CODES:
        verdict = "met" if max(side16_times[code]) < SIDE16_LIMIT else "MISSED"
        print(f"{code:<5} {side16_answers[code]:>7} {milliseconds(side16_times[code]):>24}"
              f" {verdict:>7}")


if __name__ == "__main__":
    main()
