#!/usr/bin/env python3
"""Runs the examples of a manual page and checks that each command prints
exactly what the page shows under it.

    manual_examples.py PAGE BIN-FOLDER

Each example block that starts with a "$ " line is run in a fresh folder of
its own, command by command through sh, with BIN-FOLDER first on the PATH.
"""
import os
import resource
import subprocess
import sys
import tempfile

ROFF = {"\\-": "-", "\\(mu": "\u00d7", "\\(aq": "'", "\\e": "\\"}
FILE_SIZE_LIMIT = 64 << 20  # no example writes more than a few kB


def limit_file_size():
    """In the child: a runaway example stops at the limit, not at a full disk."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def plain(line):
    for escape, text in ROFF.items():
        line = line.replace(escape, text)
    return line


def examples(page):
    """The blocks between .EX and .EE, as lists of lines."""
    block = None
    with open(page, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line == ".EX":
                block = []
            elif line == ".EE":
                yield block
                block = None
            elif block is not None:
                block.append(plain(line))


def steps(block):
    """Each command with the text the page shows for it."""
    command, shown = None, []
    for line in block:
        if line.startswith("$ "):
            if command is not None:
                yield command, shown
            command, shown = line[2:], []
        else:
            shown.append(line)
    if command is not None:
        yield command, shown


def main():
    page, bin_folder = sys.argv[1], os.path.abspath(sys.argv[2])
    env = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""))
    ran = 0
    failures = 0
    for block in examples(page):
        with tempfile.TemporaryDirectory(prefix="nonattack-example-") as folder:
            for command, shown in steps(block):
                expected = "".join(line + "\n" for line in shown)
                got = subprocess.run(["sh", "-c", command], cwd=folder, env=env, check=False,
                                     stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                     preexec_fn=limit_file_size).stdout
                ran += 1
                if got.decode("utf-8", "replace") != expected:
                    failures += 1
                    print(f"{page}: $ {command}\n--- the page shows\n{expected}--- it printed\n"
                          f"{got.decode('utf-8', 'replace')}---")
    print(f"{page}: {ran} example commands, {failures} not as shown")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
