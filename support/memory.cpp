#include "memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The start of a small file the system keeps, read at once: a stream's
// buffers and locale took more than the kernel's own work on each.
std::string textOf(const char* path) {
  std::string text;
  const int file = open(path, O_RDONLY | O_CLOEXEC);  // NOLINT(*-vararg): POSIX open
  if (file < 0) {
    return text;
  }
  std::array<char, 4096> buffer{};
  while (text.size() < 65536) {
    const ssize_t got = read(file, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  close(file);
  return text;
}

// A number at `at` in a text, or nothing where it holds none ("max" for no
// limit) or one past 64 bits.
bool numberAt(std::string_view text, std::size_t at, std::uint64_t& value) {
  const std::string_view rest = text.substr(std::min(at, text.size()));
  // NOLINTNEXTLINE(*-pointer-arithmetic): the end of the view
  return std::from_chars(rest.data(), rest.data() + rest.size(), value).ec == std::errc();
}

// A number the system keeps in a file, or nothing where the file is not
// there or holds no number.
bool numberIn(const char* path, std::uint64_t& value) {
  return numberAt(textOf(path), 0, value);
}

// A field of a file of "Name: value kB" lines, in bytes.
bool fieldOf(const char* path, const std::string& name, std::uint64_t& bytes) {
  const std::string text = textOf(path);
  const std::string key = name + ":";
  for (std::size_t line = 0; line < text.size();) {
    const std::size_t next = std::min(text.find('\n', line), text.size());
    if (text.compare(line, key.size(), key) == 0) {
      std::size_t at = line + key.size();
      while (at < next && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
      }
      std::uint64_t kilobytes = 0;
      if (numberAt(text, at, kilobytes) && kilobytes <= UINT64_MAX / 1024) {
        bytes = kilobytes * 1024;
        return true;
      }
    }
    line = next + 1;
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
