#pragma once

#include <cstddef>

// The arrangement file, in the working folder. It is the only file the
// programs touch.
inline constexpr char OUTPUT_FILE[] = "output.txt";

// Empties the arrangement file, creating it if need be.
void emptyOutput();

// Appends `size` bytes to the arrangement file. Each call opens and closes
// the file on its own, so what was found is on disk even if the run is cut off.
void appendOutput(const char* text, std::size_t size);

// The system's error number for the first failure to empty or write the
// arrangement file in this run, or 0 while every write has succeeded.
int outputError();
