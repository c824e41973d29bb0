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

// Appends `size` bytes, one arrangement, to the arrangement file. The
// arrangements are held and written a chunk of whole ones at a time, the
// file opened once for the listing: a write that has returned is in the
// file whatever becomes of the run, and the rest is written when the
// listing ends, however it ends (finishOutput(), or writeHeldBeforeEnd()
// from the handler of a signal that ends it). After the first failure it
// writes nothing: a write that fails is cut back to the last whole
// arrangement, so that a reader never finds half a board.
void appendOutput(const char* text, std::size_t size);

// Writes what is held and closes the arrangement file: the end of a
// listing.
void finishOutput();

// The system's error number for the first failure to empty or write the
// arrangement file in this run, or 0 while every write has succeeded.
int outputError();

// Whether that failure is a reader that has gone: a pipe that was closed,
// as by `head`. It ends a listing quietly.
bool outputReaderGone();

// For a handler of a signal that ends the run, and safe to call from one:
// the arrangements given to appendOutput so far, and those of them written
// whole.
long long arrangementsGiven();
long long arrangementsWritten();

// The bytes of the arrangements given, for the progress line.
long long bytesGiven();

// Also for such a handler: while arrangements are being taken in or
// written, this keeps `signal` and returns true, and the writer raises it
// again once the file holds whole arrangements only; so that what the
// handler reports is what the file holds. Otherwise it returns false.
bool holdWhileWriting(int signal);

// Then, the handler writes what is held before it ends the run. A write
// that blocks, on a pipe whose reader waits, gives up at the next ending
// signal.
void writeHeldBeforeEnd();
