#pragma once

#include <cstddef>

// The arrangement file: output.txt in the working folder, unless a program
// is told another. It is the only file the programs touch.
inline constexpr char OUTPUT_FILE[] = "output.txt";

// Makes `path` the arrangement file for the rest of the run. The text is
// kept, not copied.
void chooseOutput(const char* path);

// The arrangement file's name, as it was given.
const char* outputName();

// Empties the arrangement file, creating it if need be.
void emptyOutput();

// Appends `size` bytes, one arrangement, to the arrangement file. Each call
// opens and closes the file on its own, so what was found is on disk even if
// the run is cut off.
void appendOutput(const char* text, std::size_t size);

// The system's error number for the first failure to empty or write the
// arrangement file in this run, or 0 while every write has succeeded.
int outputError();

// For a handler of a signal that ends the run, and safe to call from one:
// the arrangements given to appendOutput so far, those of them written whole,
// and the bytes written.
long long arrangementsGiven();
long long arrangementsWritten();
long long bytesWritten();

// Also for such a handler: while an arrangement is being written, this keeps
// `signal` and returns true, and appendOutput raises it again once the
// arrangement is on disk whole, or not at all; so that what the handler
// reports is what the file holds. Otherwise it returns false.
bool holdWhileWriting(int signal);
