#pragma once

#include <cstddef>

// The arrangement file: output.txt in the working folder, unless a program
// is told another. It is the only file the programs touch.
inline constexpr char OUTPUT_FILE[] = "output.txt";

// The name by which a command line sends the arrangements to standard
// output instead of a file.
inline constexpr char STANDARD_OUTPUT[] = "-";

// Makes `path` the arrangement file for the rest of the run, or standard
// output for STANDARD_OUTPUT. The text is kept, not copied.
void chooseOutput(const char* path);

// The arrangement file's name, as it was given, or "standard output".
const char* outputName();

// Whether the arrangements go to standard output.
bool outputIsStandard();

// Makes a failed write end the listing: from then on listingStopped() is
// true, for the search to stop at once. Without it, a listing goes on to
// the end, and only stops touching the file.
void stopListingOnFailure();

// Whether a failed write has ended the listing: read in the search for
// every arrangement, so a plain flag.
extern bool listingEnded;
inline bool listingStopped() {
  return listingEnded;
}

// Empties the arrangement file, creating it if need be.
void emptyOutput();

// Appends `size` bytes, one arrangement, to the arrangement file. Each call
// opens and closes the file on its own, so what was found is on disk even if
// the run is cut off. After the first failure it does nothing: a write that
// fails is cut back to the last whole arrangement, so that a reader never
// finds half a board.
void appendOutput(const char* text, std::size_t size);

// The system's error number for the first failure to empty or write the
// arrangement file in this run, or 0 while every write has succeeded.
int outputError();

// Whether that failure is a reader that has gone: a pipe that was closed,
// as by `head`. It ends a listing quietly.
bool outputReaderGone();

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
