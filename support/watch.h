#pragma once

// A long search can be looked in on. While a watcher is set, the search calls
// it every few thousand cells that it tries, with the arrangements found so
// far, the cell of the first piece of the arrangements it is trying now
// (cells numbered row by row from 0) and the number of cells. The watcher
// must not change the search; it only reports on it.
using Watcher = void (*)(long long found, int firstCell, int cells);

// Sets the watcher; nullptr stops watching.
void watchSearch(Watcher watcher);

// The watcher now set, or nullptr.
Watcher searchWatcher();
