#!/usr/bin/env python3
"""Completion for bash of the three programs, called as bash calls it: the
words of a command line, the word under the cursor, and what is offered.
Also: the options offered are those that each program's --help lists.

  completion_test.py COMPLETION_SCRIPT PROGRAM_FOLDER
"""
import os
import re
import subprocess
import sys
import tempfile

SCRIPT, PROGRAMS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
FUNCTIONS = {"nonattack": "_nonattack", "nonattack-mini": "_nonattack_mini",
             "nonattack-show": "_nonattack_show"}


def offered(words, folder):
    """What completing the last of `words` offers, in a folder."""
    program = words[0]
    line = " ".join("'" + word.replace("'", "'\\''") + "'" for word in words)
    command = (f"source '{SCRIPT}'; COMP_WORDS=({line}); COMP_CWORD={len(words) - 1}; "
               f"{FUNCTIONS[program]}; printf '%s\\n' \"${{COMPREPLY[@]}}\"")
    result = subprocess.run(["bash", "--norc", "-c", command], cwd=folder, capture_output=True,
                            text=True, check=True)
    return sorted(word for word in result.stdout.split("\n") if word)


# Words typed, with the last one under the cursor, and what must be offered.
# bash splits "--side=1" at the sign, so both ways of writing it are here.
CASES = [
    (["nonattack", "--pi"], ["--piece", "--pieces"]),
    (["nonattack", "--piece", "q"], ["queen"]),
    (["nonattack", "--piece", "r"], ["rook"]),
    (["nonattack", "--side", "1"], ["1"] + [str(n) for n in range(10, 20)]),
    (["nonattack", "--side", "3"], ["3", "30", "31", "32"]),
    (["nonattack", "--side", "=", "9"], ["9"]),
    (["nonattack", "--side=9"], ["--side=9"]),
    (["nonattack", "--board", "6x1"], ["6x1"] + [f"6x{n}" for n in range(10, 20)]),
    (["nonattack", "--board=32x3"], ["--board=32x3", "--board=32x30", "--board=32x31",
                                     "--board=32x32"]),
    (["nonattack", "--output", "q"], ["q8.txt"]),
    (["nonattack", "--count", ""], []),
    (["nonattack", "--piece", "king", "--m"], ["--max"]),
    (["nonattack-mini", "--"], ["--help", "--version"]),
    (["nonattack-mini", "--s"], []),
    (["nonattack-show", "q"], ["q8.txt"]),
    (["nonattack-show", "--format", "f"], ["fen"]),
    (["nonattack-show", "--color=n"], ["--color=never"]),
    (["nonattack-show", "--color", "=", "a"], ["always", "auto"]),
    (["nonattack-show", "--color", "="], ["always", "auto", "never"]),
    (["nonattack-show", "--svg", "a"], ["almost.svg"]),
    (["nonattack-show", "--piece", "b"], ["bishop"]),
]

failures = 0
with tempfile.TemporaryDirectory() as folder:
    for name in ("q8.txt", "almost.svg"):
        open(os.path.join(folder, name), "w").close()
    for words, expected in CASES:
        found = offered(words, folder)
        if found != sorted(expected):
            failures += 1
            print(f"{' '.join(words)!r}: offered {found}, expected {sorted(expected)}")
    # Every option that --help lists is offered, and no other.
    for program in FUNCTIONS:
        help_text = subprocess.run([os.path.join(PROGRAMS, program), "--help"],
                                   capture_output=True, text=True, check=True).stdout
        options = help_text[help_text.index("Options:"):]
        listed = sorted(set(re.findall(r"^  (?:-h, )?(--[a-z]+)", options, re.MULTILINE)))
        found = offered([program, "--"], folder)
        if found != listed:
            failures += 1
            print(f"{program}: offers {found}, --help lists {listed}")
print("completion:", len(CASES) + len(FUNCTIONS) - failures, "passed,", failures, "failed")
sys.exit(1 if failures else 0)
