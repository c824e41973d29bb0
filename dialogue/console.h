#pragma once

#include <string>

// Console helpers that the programs share. Problems go to standard error, so
// standard output carries nothing but the dialogue or the result itself.

// Reads the next whole number from standard input into `value`. When none can
// be read (other text, a number out of range, or the end of input) it says so
// on standard error and returns false: the dialogue then stops.
bool readNumber(const char* program, int& value);

// Tells the user, once per run, that the arrangement file could not be
// written, if that has happened by now; returns whether it has.
bool reportOutputError(const char* program);

// Prints a result for a script, alone on its line, and returns the exit
// status: 0 once it is out, 1 (said on standard error) if standard output
// could not take it.
int printResult(const char* program, const std::string& result);

// Prints `text` as it is, and returns the exit status as printResult does.
int printText(const char* program, const std::string& text);
