/*
 * Holds one program-wide watcher: setting another replaces it, nullptr clears it.
 */
#include "watch.h"

namespace {

Watcher current = nullptr;

}  // namespace

void watchSearch(Watcher watcher) {
  current = watcher;
}

Watcher searchWatcher() {
  return current;
}
