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

// Makes std::cout write through a buffer of the program's own, which keeps
// the reason for the first write to standard output that failed: by the end
// of the run other calls will have changed errno. Called first in main.
void keepStandardOutput();

// Makes sure that all that was printed on standard output is out; if it is
// not, says so on standard error, with the reason, and returns false.
bool standardOutputWritten(const char* program);
