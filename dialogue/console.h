#pragma once

// Console helpers that both programs' dialogues share. Problems go to standard
// error, so standard output carries nothing but the dialogue itself.

// Reads the next whole number from standard input into `value`. When none can
// be read (other text, a number out of range, or the end of input) it says so
// on standard error and returns false: the dialogue then stops.
bool readNumber(const char* program, int& value);

// Tells the user, once per run, that the arrangement file could not be
// written, if that has happened by now.
void reportOutputError(const char* program);
