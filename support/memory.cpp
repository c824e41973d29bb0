#include "memory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A number the system keeps in a file, or nothing where the file is not
// there or holds no number ("max" for no limit).
bool numberIn(const char* path, std::uint64_t& value) {
  std::ifstream file(path);
  return static_cast<bool>(file >> value);
}

// A field of a file of "Name: value kB" lines, in bytes.
bool fieldOf(const char* path, const std::string& name, std::uint64_t& bytes) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(name + ":", 0) == 0) {
      std::istringstream value(line.substr(name.size() + 1));
      std::uint64_t kilobytes = 0;
      if (value >> kilobytes) {
        bytes = kilobytes * 1024;
        return true;
      }
    }
  }
  return false;
}

// What a limit leaves of itself once `used` is taken.
std::uint64_t leftOf(std::uint64_t limit, std::uint64_t used) {
  return limit > used ? limit - used : 0;
}

}  // namespace

std::uint64_t countMemory() {
  std::uint64_t bound = kCountMemoryCeiling;
  std::uint64_t value = 0;
  if (fieldOf("/proc/meminfo", "MemAvailable", value)) {
    bound = std::min(bound, value);
  } else if (const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
             pages > 0 && size > 0) {
    bound = std::min(bound, static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size));
  }
  // A control group's limit, less what the group holds: version 2, then 1.
  std::uint64_t used = 0;
  if (numberIn("/sys/fs/cgroup/memory.max", value)) {
    numberIn("/sys/fs/cgroup/memory.current", used);
    bound = std::min(bound, leftOf(value, used));
  } else if (numberIn("/sys/fs/cgroup/memory/memory.limit_in_bytes", value)) {
    numberIn("/sys/fs/cgroup/memory/memory.usage_in_bytes", used);
    bound = std::min(bound, leftOf(value, used));
  }
  // The process's own limits, less what it holds of each already.
  const std::pair<int, const char*> limits[] = {{RLIMIT_AS, "VmSize"}, {RLIMIT_DATA, "VmData"}};
  for (const auto& [resource, field] : limits) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      used = 0;
      fieldOf("/proc/self/status", field, used);
      bound = std::min(bound, leftOf(limit.rlim_cur, used));
    }
  }
  return bound;
}

void shareHeapsWithinLimits() {
#ifdef M_ARENA_MAX
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      mallopt(M_ARENA_MAX, 2);
      return;
    }
  }
#endif
}

std::uint64_t roomForStack(std::uint64_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= bytes) {
    return 0;
  }
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < bytes) {
    return limit.rlim_max;
  }
  // The kernel lets the main thread's stack grow to the limit of the moment.
  limit.rlim_cur = bytes;
  return setrlimit(RLIMIT_STACK, &limit) == 0 ? 0 : limit.rlim_max;
}
