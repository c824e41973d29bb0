#!/usr/bin/env python3
"""Times whole runs of nonattack side by side with what each is measured
against, and prints a table per group of runs.

Groups (--group, any number of times; all of them by default):

  floors   Runs set against the least work they cannot avoid. A listing
           against a program that only writes the same bytes to output.txt,
           in writes of 64 KiB; a maximal number against
           a process that only starts and prints the same text. On the 4x4
           board, and listings where dead ends outnumber the boards found on
           boards from 8x8 to 16x16; and a listing that would run for minutes
           stopping at once where the file may not grow (ulimit -f).
  sides    nonattack, which holds every side, against the same program
           holding the core of one side alone (bench targets
           nonattack-side8 and nonattack-side16): two listings on the
           chessboard, and every maximal number on the 16x16 board, which
           must each also take under a second.
  counts   --count against the classic row-by-row count of n queens
           (queens_reference), on one thread and on every core, and every
           core against one; counts and tables that must take under a set
           time; and each listing of the floors group counted, against
           listing it to /dev/null.
  unique   --unique against the same run without it: counts and tables of
           the classes against the counts of all, and listings of the first
           arrangement of each class against full listings.
  pieces   --pieces: counts against a plain bitboard count of pieces of
           several kinds (mixed_reference), on one thread and on every
           core; a listing against its floor; a long count timed.
  show     nonattack-show on files nonattack lists: plain diagrams of the 16
           kings on 8x8 (20 MB) and the classes of the 14 queens, each under
           a set time and memory.
  peers    n queens against a published counter that joins the board's
           quarters, built here for each n from its source (--peers, by
           default the peers folder beside the project's), on one thread
           and on every core. Only when asked for.
  long     Counts of seconds to minutes against their time limits: the
           queens' tables on 14x14 to 16x16, the knights' on 12x12 to 14x14,
           n knights on n x n. Only when asked for.
  parts    A count in parts (--part I/P): its parts run one after another,
           each on one thread, against the whole count on one thread; and
           --sum of 100,000 parts' lines against a time limit. Only when
           asked for.
  frontier Counts past what is published, each in parts added up by --sum,
           with its time, its peak memory and its number, checked against
           a second way: every arrangement of any number of queens on 17x17
           and of knights on 16x16 and 17x17, the knights' tables on 15x15
           and 16x16 where the memory allows. Only when asked for.

Runs alternate, nonattack then what it is set against, over --rounds
rounds; each figure is the median of the rounds with its least and largest
value, and a ratio is that of the medians, with its least and largest value
over the rounds. Standard error is a pseudo-terminal in every run, as at a
person's console, so listings run with their progress watcher in place.

With --instructions, each run is made once under valgrind's callgrind
instead, and the figures are the instructions it counted: the same on any
machine, however busy. (Runs of several seconds take minutes there.)

Piece code 6 is a piece that attacks nothing: every set of cells counts.
"""
import argparse
import os
import pty
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# name, side, standard input, target ratio against the floor
FLOOR_RUNS = [
    ("write 4x4", 4, "6 1 8\n", 1.10),
    ("castles 8x8", 8, "5 1 8\n", 1.10),
]
FLOOR_MAXIMA = [
    ("search 4x4", 4, "6 2\n", 1.25),
    ("knights 8x8", 8, "1 2\n", 1.25),
    ("code6 8x8", 8, "6 2\n", 1.25),
]
# name, board, piece code, pieces, target ratio against the floor
LISTINGS = [
    ("10 bishops", "8x8", 4, 10, 1.5),
    ("12 bishops", "8x8", 4, 12, 1.25),
    ("13 bishops", "8x8", 4, 13, 1.25),
    ("16 kings", "8x8", 2, 16, 1.5),
    ("28 knights", "8x8", 1, 28, 1.5),
    ("6 kings", "6x6", 2, 6, 1.5),
    ("18 bishops", "10x10", 4, 18, 1.5),
    ("10 queens", "10x10", 3, 10, 2.0),
    ("35 kings", "11x11", 2, 35, 2.0),
    ("12 queens", "12x12", 3, 12, 3.0),
    ("48 kings", "13x13", 2, 48, 2.0),
    ("14 queens", "14x14", 3, 14, 3.0),
    ("30 bishops", "16x16", 4, 30, 2.0),
    ("8 queens", "8x12", 3, 8, 2.0),
    ("13 bishops", "6x10", 4, 13, 2.0),
    ("20 knights", "3x16", 1, 20, 2.0),
]
# A listing that would run for minutes, into a file that may not grow past
# 32 kB (ulimit -f): it must stop, with status 1, within this many seconds.
FULL_FILE_LIMIT = 1.0
FULL_FILE_LISTING = ["--side", "8", "--piece", "knight", "--list", "20"]

# Every side against one side: name, side, standard input
SIDE_RUNS = [
    ("8 castles", 8, "5 1 8\n"),
    ("16 kings", 8, "2 1 16\n"),
] + [(f"maximal, code {code}", 16, f"{code} 2\n") for code in range(1, 7)]
SIDE_TARGET = 1.05
SIDE16_LIMIT = 1.0  # seconds for a whole maximal-number run on 16x16
# Counts that must take under a set time: name, arguments, seconds
TIMED_COUNTS = [
    ("10 bishops 8x8", ["--side", "8", "--piece", "bishop", "--count", "10"], 0.01),
    ("30 bishops 16x16", ["--side", "16", "--piece", "bishop", "--count", "30"], 0.01),
    ("8 bishops 16x16", ["--side", "16", "--piece", "bishop", "--count", "8"], 0.01),
    ("16 kings 8x8", ["--side", "8", "--piece", "king", "--count", "16"], 0.02),
    ("kings' table 8x8", ["--side", "8", "--piece", "king", "--table"], 1.0),
    ("bishops' table 16x16", ["--side", "16", "--piece", "bishop", "--table"], 0.01),
    ("castles' table 16x16", ["--side", "16", "--piece", "castle", "--table"], 0.01),
    ("kings' table 16x16", ["--side", "16", "--piece", "king", "--table"], 0.2),
    ("12 bishops 6x10", ["--board", "6x10", "--piece", "bishop", "--count", "12"], 0.01),
    ("bishops' table 7x16", ["--board", "7x16", "--piece", "bishop", "--table"], 0.01),
    ("castles' table 9x14", ["--board", "9x14", "--piece", "castle", "--table"], 0.01),
] + [(f"{piece}s' table {rows}x16", ["--board", f"{rows}x16", "--piece", piece, "--table"], 0.01)
     for piece in ("king", "knight") for rows in (2, 3, 4)] + [
    # More pieces than squares: 0 at once, whatever the options.
    ("2^31-1 queens, classes", ["--side", "8", "--piece", "queen", "--count", "2147483647",
                                "--unique"], 0.01),
    ("3x10^7 castles, classes", ["--side", "8", "--piece", "castle", "--count", "30000000",
                                 "--unique"], 0.01),
    ("2^31-1 knights, table", ["--side", "16", "--piece", "knight", "--count", "2147483647",
                               "--jobs", "1024"], 0.01),
]
# Past the cores' sides, counts that must take under a set time too.
TIMED_COUNTS += [(f"{piece}s' max 32x32", ["--side", "32", "--piece", piece, "--max"], 0.1)
                 for piece in ("knight", "king", "queen", "bishop", "castle")] + [
    ("bishops' table 32x32", ["--side", "32", "--piece", "bishop", "--table"], 0.1),
    ("castles' table 32x32", ["--side", "32", "--piece", "castle", "--table"], 0.1),
]
# A count of milliseconds against a process that only starts and prints its
# answer: what holding every board's core costs a run's start.
START_COUNT = ("start, 10 bishops 8x8", ["--side", "8", "--piece", "bishop", "--count", "10"],
               1.25)
# Counts that a process limited to 8 GB of memory (ulimit -v) cannot hold,
# refused (status 1) in a line: name, arguments, seconds
REFUSED_COUNTS = [
    ("refused knights 16x16", ["--side", "16", "--piece", "knight", "--table"], 1.0),
    ("refused their classes", ["--side", "16", "--piece", "knight", "--table", "--unique"], 1.0),
]
# Long counts, in the long group only: name, arguments, seconds (on two cores)
LONG_COUNTS = [
    ("queens' table 14x14", ["--side", "14", "--piece", "queen", "--table"], 30),
    ("queens' table 15x15", ["--side", "15", "--piece", "queen", "--table"], 120),
    ("queens' table 16x16", ["--side", "16", "--piece", "queen", "--table"], 600),
    ("8 queens 16x16", ["--side", "16", "--piece", "queen", "--count", "8"], 60),
    ("knights' table 12x12", ["--side", "12", "--piece", "knight", "--table"], 10),
    ("knights' table 13x13", ["--side", "13", "--piece", "knight", "--table"], 60),
    ("knights' table 14x14", ["--side", "14", "--piece", "knight", "--table"], 600),
    ("13 knights 13x13", ["--side", "13", "--piece", "knight", "--count", "13"], 60),
    ("14 knights 14x14", ["--side", "14", "--piece", "knight", "--count", "14"], 600),
    ("8 knights 16x16", ["--side", "16", "--piece", "knight", "--count", "8"], 10),
]
# nonattack-show on a listing: name, side, piece code, pieces, its arguments,
# seconds, MiB
SHOW_RUNS = [
    ("diagrams of 16 kings", 8, 2, 16, ["--piece", "king"], 1.0, 100),
    ("classes of 14 queens", 14, 3, 14, ["--unique", "--format", "count"], 2.0, 100),
]
# --unique against the same run without it: name, side, arguments
UNIQUE_COUNTS = [(f"{n} queens", f"{n}x{n}", ["--piece", "queen", "--count", str(n)])
                 for n in (8, 12, 14, 16)] + [
    ("16 kings", "8x8", ["--piece", "king", "--count", "16"]),
    ("10 bishops", "8x8", ["--piece", "bishop", "--count", "10"]),
    ("30 bishops", "16x16", ["--piece", "bishop", "--count", "30"]),
    ("32 knights", "8x8", ["--piece", "knight", "--count", "32"]),
    ("kings' table", "8x8", ["--piece", "king", "--table"]),
    ("bishops' table", "16x16", ["--piece", "bishop", "--table"]),
] + [(f"10 bishops", board, ["--piece", "bishop", "--count", "10"])
     for board in ("11x16", "13x16", "14x16", "15x16", "16x15")] + [
    ("bishops' table", "15x16", ["--piece", "bishop", "--table"]),
]
UNIQUE_COUNT_TARGET = 1.25
UNIQUE_LISTINGS = [
    ("16 kings", 8, ["--piece", "king", "--list", "16"]),
    ("12 bishops", 8, ["--piece", "bishop", "--list", "12"]),
    ("12 queens", 12, ["--piece", "queen", "--list", "12"]),
]
UNIQUE_LIST_TARGET = 1.0
# Pieces of several kinds: counts against a plain bitboard count
# (mixed_reference) on one thread and on every core, a listing against its
# floor, and a long count that must stay under a limit.
MIXED_COUNTS = [("7x7", "2K2Q2B1N"), ("6x9", "2KQBRN")]
MIXED_TARGET = 1.0
MIXED_ALL_CORES = 0.6
MIXED_LISTINGS = [("7x7", "2K2Q2B1N", 1.5)]
MIXED_TIMED = [("8x8", "2K2Q2B2R2N", 10.0)]
# A count in parts: name, arguments; the numbers of parts; the target of
# all the parts' time against the whole count's, each on one thread.
PART_COUNTS = [
    ("17 queens", ["--side", "17", "--piece", "queen", "--count", "17"]),
    ("18 queens", ["--side", "18", "--piece", "queen", "--count", "18"]),
    ("knights' table 13x13", ["--side", "13", "--piece", "knight", "--table"]),
]
PARTS = (8, 64)
PART_TARGET = 1.1
# --sum of this many lines of parts, of a table of 62 numbers, in seconds.
SUM_LINES = 100000
SUM_QUESTION = ["--side", "32", "--piece", "bishop", "--table"]
SUM_LIMIT = 1.0
# Past what is published: name, arguments, the parts each is counted in.
FRONTIER = [
    ("A287227(17), queens 17x17", ["--side", "17", "--piece", "queen", "--total"], 4),
    ("A141243(16), knights 16x16", ["--side", "16", "--piece", "knight", "--total"], 4),
    ("A141243(17), knights 17x17", ["--side", "17", "--piece", "knight", "--total"], 4),
    ("A244081 row 15, knights", ["--side", "15", "--piece", "knight", "--table"], 4),
    ("A244081 row 16, knights", ["--side", "16", "--piece", "knight", "--table"], 4),
]
QUEENS = range(12, 17)
# The published counter: n queens on one thread against it, and on every
# core against it on as many threads.
PEER_QUEENS = range(12, 19)
PEER_TARGET = 1.0
PEER_ALL_CORES = 1.0
# n queens on one thread: the ratio to the reference that each n must meet
QUEENS_TARGETS = {14: 0.15, 15: 0.22, 16: 0.045}
QUEENS_ALL_CORES = 0.6  # from 15 up: every core against one, n queens
COUNT_AGAINST_LIST = 1 / 20  # or under COUNT_QUICK seconds
COUNT_QUICK = 0.01

MEASURE = None  # the helper that times one run, from the build folder
NONE = None  # an empty standard input
TERMINAL = None  # the slave side of the pseudo-terminal for standard error
INSTRUCTIONS = False
WORK = None  # the working folder of every run
ROOT = None


def timed(argv, stdin_path):
    """One whole run: wall seconds (or instructions) and peak memory in KiB."""
    if INSTRUCTIONS:
        with open(stdin_path, "rb") as stdin:
            result = subprocess.run(
                ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *argv],
                stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=WORK,
                check=False)
        found = re.search(rb"Collected : (\d+)", result.stderr)
        if result.returncode != 0 or not found:
            sys.exit(f"{argv[0]} did not run cleanly under callgrind")
        return float(found.group(1)), 0
    result = subprocess.run([MEASURE, stdin_path, WORK, *argv], stdout=subprocess.PIPE,
                            stderr=TERMINAL, text=True, check=False,
                            env=dict(os.environ, TERM="xterm"))
    if result.returncode != 0:
        sys.exit(f"{' '.join(argv)} did not run cleanly")
    seconds, peak = result.stdout.split()
    return float(seconds), int(peak)


def drain(master):
    try:
        while os.read(master, 65536):
            pass
    except OSError:
        pass  # the terminal is closed at the end


class Accounted:
    """A run's status, what it printed, and what it took of the machine."""

    def __init__(self, status, out, err, cpu, wall, peak):
        self.status, self.out, self.err = status, out, err
        self.cpu, self.wall, self.peak = cpu, wall, peak


def accounted(argv):
    """One run on every core, its output kept: CPU and wall seconds, peak KiB."""
    with tempfile.TemporaryFile(dir=ROOT) as out, tempfile.TemporaryFile(dir=ROOT) as err:
        started = time.monotonic()
        # Reaped here rather than by Popen, for the child's own resource use.
        run = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=err, cwd=WORK)
        _, status, used = os.wait4(run.pid, 0)
        run.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - started
        out.seek(0)
        err.seek(0)
        return Accounted(run.returncode, out.read().decode(), err.read().decode(),
                         used.ru_utime + used.ru_stime, wall, used.ru_maxrss)


def captured(argv, stdin_path):
    """One run with its standard output kept, to learn what it prints."""
    with open(stdin_path, "rb") as stdin:
        return subprocess.run(argv, stdin=stdin, stdout=subprocess.PIPE, cwd=WORK,
                              check=True).stdout


def input_file(text):
    path = tempfile.mktemp(dir=ROOT, suffix=".in")
    with open(path, "w") as f:
        f.write(text)
    return path


def figure(samples):
    """Median (min-max), in ms, or in millions of instructions."""
    scale = 1e-6 if INSTRUCTIONS else 1000
    median = statistics.median(samples) * scale
    return f"{median:.2f} ({min(samples) * scale:.2f}-{max(samples) * scale:.2f})"


def ratio(mine, base):
    each = [a / b for a, b in zip(mine, base)]
    return statistics.median(mine) / statistics.median(base), min(each), max(each)


def verdict(value, target):
    return ("met" if value <= target else "MISSED") if target else ""


class Pair:
    """nonattack against what it is set against, run for run."""

    def __init__(self, name, mine, base, stdin_path, target=None, note=""):
        self.name, self.mine, self.base = name, mine, base
        self.stdin_path, self.target, self.note = stdin_path, target, note
        self.times = ([], [])
        self.peak = 0

    def run(self):
        for k, argv in enumerate((self.mine, self.base)):
            value, peak = timed(argv, self.stdin_path)
            self.times[k].append(value)
            if k == 0:
                self.peak = max(self.peak, peak)

    def row(self):
        r, low, high = ratio(*self.times)
        return (f"{self.name:<22} {self.note:>9} {figure(self.times[0]):>26} "
                f"{figure(self.times[1]):>26} {r:>6.3f} ({low:.3f}-{high:.3f})"
                f" {'<=' + format(self.target, 'g') + ' ' + verdict(r, self.target) if self.target else '':>11}")


class Alone:
    """nonattack on its own, against a time limit."""

    def __init__(self, name, mine, stdin_path, limit, note="", memory=None):
        self.name, self.mine, self.stdin_path, self.limit, self.note = (
            name, mine, stdin_path, limit, note)
        self.memory = memory  # MiB, where the run's peak memory has a limit
        self.times = []
        self.peak = 0

    def run(self):
        value, peak = timed(self.mine, self.stdin_path)
        self.times.append(value)
        self.peak = max(self.peak, peak)

    def row(self):
        unit = "" if INSTRUCTIONS else f"<{self.limit * 1000:g} ms " + verdict(
            max(self.times), self.limit * (1 - 1e-12))
        if self.memory and not INSTRUCTIONS:
            unit += (f"; peak {self.peak / 1024:.1f} MiB <{self.memory} " +
                     verdict(self.peak / 1024, self.memory))
        return f"{self.name:<22} {self.note:>9} {figure(self.times):>26} {unit:>16}"


class Parts:
    """A count in parts against the whole count, each on one thread."""

    def __init__(self, name, whole, of):
        self.name, self.whole, self.of = name, whole + ["--jobs", "1"], of
        self.times = ([], [])
        self.peak = 0
        self.target = PART_TARGET

    def run(self):
        spent = 0.0
        for part in range(1, self.of + 1):
            value, peak = timed(self.whole + ["--part", f"{part}/{self.of}"], NONE)
            spent += value
            self.peak = max(self.peak, peak)
        self.times[0].append(spent)
        self.times[1].append(timed(self.whole, NONE)[0])

    row = Pair.row

    @property
    def note(self):
        return f"{self.of} parts"


def board_args(board):
    """--side for a square, as the runs have always been made, else --board."""
    rows, columns = board.split("x")
    return ["--side", rows] if rows == columns else ["--board", board]


PROGRAMS = ("nonattack", "nonattack-show")


def executable(build, name):
    """The programs are in the build's bin folder, what they are timed
    against in its bench folder."""
    path = os.path.abspath(os.path.join(build, "bin" if name in PROGRAMS else "bench", name))
    if not os.access(path, os.X_OK):
        sys.exit(f"{path} is missing: build the project first (see the README)")
    return path


def peer_counter(source, n, folder):
    """The published quarter-joining counter built for n queens, whose board
    side is a constant of its source, as its README says to set it."""
    built = os.path.join(folder, f"nqcs-{n}")
    copy = built + "-source"
    shutil.copytree(source, copy)
    settings = os.path.join(copy, "solcounter.h")
    with open(settings) as f:
        text = f.read()
    text, found = re.subn(r"inline constexpr int size = \d+;",
                          f"inline constexpr int size = {n};", text)
    if found != 1:
        sys.exit(f"{settings}: no board size to set")
    with open(settings, "w") as f:
        f.write(text)
    subprocess.run(["g++", "-std=c++20", "-O3", "-march=x86-64", "-mtune=generic", "-o", built,
                    os.path.join(copy, "main.cpp")], check=True)
    return built


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--rounds", type=int, default=11, help="runs of each (default: 11)")
    parser.add_argument("--group", action="append",
                        choices=["floors", "sides", "counts", "unique", "show", "pieces",
                                 "peers", "long", "parts", "frontier"],
                        help="the groups to run (default: all but long)")
    parser.add_argument("--peers", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        "..", "..", "shared", "peers"),
                        help="the folder of the published counters (peers group)")
    parser.add_argument("--instructions", action="store_true",
                        help="count instructions under callgrind, one run each")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1: a median needs a run")
    groups = args.group or ["floors", "sides", "counts", "unique", "show", "pieces"]
    global MEASURE, TERMINAL, INSTRUCTIONS, WORK, ROOT, NONE
    INSTRUCTIONS = args.instructions
    rounds = 1 if INSTRUCTIONS else args.rounds
    MEASURE = executable(args.build, "measure")
    nonattack = executable(args.build, "nonattack")
    master, TERMINAL = pty.openpty()
    # What the runs draw on the terminal is read and dropped as it comes: a
    # terminal nobody reads fills up, and a run writing to it then waits.
    threading.Thread(target=drain, args=(master,), daemon=True).start()
    ROOT = tempfile.mkdtemp(prefix="nonattack-compare-")
    WORK = os.path.join(ROOT, "work")
    os.mkdir(WORK)
    none = input_file("")
    NONE = none
    tables = {}
    frontier = []  # name, the number, how it was checked, seconds, peak KiB
    try:
        def write_floor(name, argv, stdin_path):
            """The floor of a listing: the same blocks, written as it writes them."""
            captured(argv, stdin_path)
            reference = os.path.join(ROOT, re.sub(r"\W+", "-", name) + ".txt")
            shutil.move(os.path.join(WORK, "output.txt"), reference)
            return [executable(args.build, "floor"), reference]

        if "floors" in groups:
            rows = []
            for name, side, text, target in FLOOR_RUNS:
                mine = [nonattack, "--side", str(side)]
                stdin_path = input_file(text)
                rows.append(Pair(name, mine, write_floor(name, mine, stdin_path), stdin_path,
                                 target))
            for name, side, text, target in FLOOR_MAXIMA:
                mine = [nonattack, "--side", str(side)]
                stdin_path = input_file(text)
                shown = captured(mine, stdin_path).decode()
                rows.append(Pair(name, mine, [executable(args.build, "start_only"), shown],
                                 stdin_path, target))
            for name, board, code, pieces, target in LISTINGS:
                mine = [nonattack, *board_args(board)]
                stdin_path = input_file(f"{code} 1 {pieces}\n")
                boards = captured(mine, stdin_path).decode().split()[-1]
                rows.append(Pair(f"{name} {board}", mine,
                                 write_floor(f"{name} {board}", mine, stdin_path), stdin_path,
                                 target, boards))
            stops = ["/bin/sh", "-c", 'ulimit -f 64; "$0" "$@"; test $? -eq 1', nonattack,
                     *FULL_FILE_LISTING]
            rows.append(Alone("stop at a full file", stops, none, FULL_FILE_LIMIT))
            tables["Runs against their floors"] = ("nonattack", "floor", rows)
        if "sides" in groups:
            rows = []
            for name, side, text in SIDE_RUNS:
                stdin_path = input_file(text)
                one = [executable(args.build, f"nonattack-side{side}"), "--side", str(side)]
                mine = [nonattack, "--side", str(side)]
                answer = captured(mine, stdin_path).decode().split()[-1]
                rows.append(Pair(f"{name} {side}x{side}", mine, one, stdin_path, SIDE_TARGET,
                                 answer))
                if side == 16:
                    rows.append(Alone(f"  on its own", mine, stdin_path, SIDE16_LIMIT))
            tables["Every side against one side alone"] = ("every side", "one side", rows)
        if "counts" in groups:
            rows = []
            reference = executable(args.build, "queens_reference")
            for n in QUEENS:
                every = [nonattack, "--side", str(n), "--piece", "queen", "--count", str(n)]
                one = every + ["--jobs", "1"]
                answer = captured(one, none).decode().strip()
                rows.append(Pair(f"{n} queens, jobs 1", one, [reference, str(n)], none,
                                 QUEENS_TARGETS.get(n), answer))
                rows.append(Pair(f"{n} queens, jobs all", every, [reference, str(n)], none,
                                 None, answer))
                if n >= 15:
                    rows.append(Pair("  all against 1", every, one, none, QUEENS_ALL_CORES))
            for name, board, code, pieces, _ in LISTINGS:
                listing = [nonattack, *board_args(board), "--piece", str(code), "--list",
                           str(pieces), "--output", "/dev/null"]
                count = [nonattack, *board_args(board), "--piece", str(code), "--count",
                         str(pieces)]
                rows.append(Pair(f"{name} {board}", count, listing, none,
                                 COUNT_AGAINST_LIST, captured(count, none).decode().strip()))
                rows.append(Alone("  or on its own", count, none, COUNT_QUICK))
            name, argv, target = START_COUNT
            answer = captured([nonattack, *argv], none).decode().strip()
            rows.append(Pair(name, [nonattack, *argv], [executable(args.build, "start_only"), answer],
                             none, target, answer))
            for name, argv, limit in TIMED_COUNTS:
                rows.append(Alone(name, [nonattack, *argv], none, limit,
                                  captured([nonattack, *argv], none).decode().split()[-1]))
            for name, argv, limit in REFUSED_COUNTS:
                refused = ["/bin/sh", "-c",
                           'ulimit -v 8000000; "$0" "$@" 2>/dev/null; test $? -eq 1', nonattack,
                           *argv]
                rows.append(Alone(name, refused, none, limit))
            tables["Counts against the classic queens, and against listing"] = (
                "--count", "reference", rows)
        if "peers" in groups:
            source = os.path.join(args.peers, "nqcs")
            if not os.path.isfile(os.path.join(source, "solcounter.h")):
                sys.exit(f"{source} holds no published counter: give its folder with --peers")
            rows = []
            threads = str(os.cpu_count() or 1)
            for n in PEER_QUEENS:
                peer = peer_counter(source, n, ROOT)
                every = [nonattack, "--side", str(n), "--piece", "queen", "--count", str(n)]
                one = every + ["--jobs", "1"]
                answer = captured(one, none).decode().strip()
                said = captured([peer, "1"], none).decode()
                if f"Result: {answer}" not in said:
                    sys.exit(f"{n} queens: we count {answer}, the peer says {said!r}")
                rows.append(Pair(f"{n} queens, jobs 1", one, [peer, "1"], none, PEER_TARGET,
                                 answer))
                rows.append(Pair(f"{n} queens, jobs all", every, [peer, threads], none,
                                 PEER_ALL_CORES, answer))
            tables["n queens against the published quarter-joining counter"] = (
                "--count", "peer", rows)
        if "long" in groups:
            rows = [Alone(name, [nonattack, *argv], none, limit,
                          captured([nonattack, *argv], none).decode().split()[-1])
                    for name, argv, limit in LONG_COUNTS]
            tables["Long counts, on every core"] = ("--count", "", rows)
        if "parts" in groups:
            rows = []
            for name, argv in PART_COUNTS:
                for of in PARTS:
                    rows.append(Parts(name, [nonattack, *argv], of))
            lines = os.path.join(ROOT, "parts.txt")
            first = captured([nonattack, *SUM_QUESTION, "--part", f"1/{SUM_LINES}"], none).decode()
            other = captured([nonattack, *SUM_QUESTION, "--part", f"2/{SUM_LINES}"], none).decode()
            with open(lines, "w") as f:
                f.write(first)
                for part in range(2, SUM_LINES + 1):
                    f.write(other.replace(f"part 2/{SUM_LINES}", f"part {part}/{SUM_LINES}", 1))
            rows.append(Alone(f"--sum of {SUM_LINES} lines", [nonattack, "--sum", lines], none,
                              SUM_LIMIT))
            tables["Counts in parts, each on one thread"] = ("parts", "whole", rows)
        if "frontier" in groups:
            for name, argv, of in FRONTIER:
                spent, wall, peak, lines, refused = 0.0, 0.0, 0, "", ""
                for part in range(1, of + 1):
                    done = accounted([nonattack, *argv, "--part", f"{part}/{of}"])
                    if done.status != 0:
                        refused = done.err.strip()
                        break
                    spent, wall = spent + done.cpu, wall + done.wall
                    peak, lines = max(peak, done.peak), lines + done.out
                if refused:
                    frontier.append((name, refused, "", spent, wall, peak))
                    continue
                summed = os.path.join(ROOT, "frontier.txt")
                with open(summed, "w") as f:
                    f.write(lines)
                number = captured([nonattack, "--sum", summed], none).decode().strip()
                # The second way: the table added up against the total, or
                # the total against the table; where the table cannot be
                # held, the total alone.
                table = [*argv[:-1], "--table"] if argv[-1] == "--total" else argv
                total = [*argv[:-1], "--total"]
                shown = accounted([nonattack, *table])
                if shown.status == 0:
                    added = 1 + sum(int(line.split()[1]) for line in shown.out.split("\n") if line)
                    whole = int(accounted([nonattack, *total]).out.strip() or -1)
                    if argv[-1] == "--total":
                        checked = "the table's sum" if int(number) == added else "MISMATCH"
                    else:
                        checked = "the total" if added == whole else "MISMATCH"
                else:
                    checked = "nothing: the table refused for memory"
                frontier.append((name, number, checked, spent, wall, peak))
        if "unique" in groups:
            rows = []
            for name, board, argv in UNIQUE_COUNTS:
                plain = [nonattack, *board_args(board), *argv]
                unique = plain + ["--unique"]
                answer = captured(unique, none).decode().split()[-1]
                rows.append(Pair(f"{name} {board}", unique, plain, none,
                                 UNIQUE_COUNT_TARGET, answer))
            for name, side, argv in UNIQUE_LISTINGS:
                plain = [nonattack, "--side", str(side), *argv]
                unique = plain + ["--unique"]
                answer = captured(unique, none).decode().split()[-1]
                rows.append(Pair(f"list {name} {side}x{side}", unique, plain, none,
                                 UNIQUE_LIST_TARGET, answer))
            tables["The classes against all arrangements"] = ("--unique", "without", rows)
        if "pieces" in groups:
            rows = []
            reference = executable(args.build, "mixed_reference")
            for board, pieces in MIXED_COUNTS:
                every = [nonattack, "--board", board, "--pieces", pieces, "--count"]
                one = every + ["--jobs", "1"]
                answer = captured(one, none).decode().strip()
                rows.append(Pair(f"{board} {pieces}, jobs 1", one,
                                 [reference, *board.split("x"), pieces], none, MIXED_TARGET,
                                 answer))
                rows.append(Pair(f"{board} {pieces}, jobs all", every,
                                 [reference, *board.split("x"), pieces], none, MIXED_ALL_CORES,
                                 answer))
            for board, pieces, target in MIXED_LISTINGS:
                mine = [nonattack, "--board", board, "--pieces", pieces, "--list"]
                answer = captured(mine, none).decode().strip()
                rows.append(Pair(f"list {board} {pieces}", mine,
                                 write_floor(f"{board} {pieces}", mine, none), none, target,
                                 answer))
            for board, pieces, limit in MIXED_TIMED:
                one = [nonattack, "--board", board, "--pieces", pieces, "--count", "--jobs", "1"]
                rows.append(Alone(f"{board} {pieces}, jobs 1", one, none, limit,
                                  captured(one, none).decode().strip()))
            tables["Pieces of several kinds"] = ("nonattack", "reference", rows)
        if "show" in groups:
            rows = []
            show = executable(args.build, "nonattack-show")
            for name, side, code, pieces, options, limit, memory in SHOW_RUNS:
                listing = os.path.join(ROOT, f"show-{side}-{code}-{pieces}.txt")
                total = captured([nonattack, "--side", str(side), "--piece", str(code), "--list",
                                  str(pieces), "--output", listing], none).decode().strip()
                rows.append(Alone(name, [show, *options, listing], none, limit, total, memory))
            tables["nonattack-show on listings"] = ("nonattack-show", "", rows)

        for _ in range(rounds):
            for _, _, rows in tables.values():
                for row in rows:
                    row.run()
    finally:
        shutil.rmtree(ROOT, ignore_errors=True)
        os.close(TERMINAL)
        os.close(master)

    for name, number, checked, spent, wall, peak in frontier:
        if not checked:
            print(f"{name}: {number}")
            continue
        print(f"{name}: {spent:.1f} CPU s ({wall:.1f} s) in parts, peak {peak / 1024:.0f} MiB,"
              f" checked against {checked}")
        print(f"  {number}")
    unit = "millions of instructions" if INSTRUCTIONS else "wall time in ms"
    print(f"{rounds} rounds; {unit} as median (min-max); ratio of the medians (min-max)")
    for title, (mine, base, rows) in tables.items():
        print()
        print(title)
        print(f"{'run':<22} {'answer':>9} {mine:>26} {base:>26} {'ratio (min-max)':>22}"
              f" {'target':>11}")
        for row in rows:
            print(row.row())


if __name__ == "__main__":
    main()
