#pragma once

// What one of the program's streams reaches, decided in one place for the
// progress line (on standard error) and the diagrams (on standard output).
class Terminal {
 public:
  // For file descriptor `fd`: STDOUT_FILENO or STDERR_FILENO.
  explicit Terminal(int fd);

  // A terminal that can move its cursor and show colour: TERM is set, and
  // is not "dumb".
  bool capable() const { return capable_; }

  // The columns it has: the terminal's own, else COLUMNS, else 80.
  int width() const;

  // Whether colour is wanted where the user left it to the program: on a
  // capable terminal, unless NO_COLOR is set to anything.
  bool wantsColour() const;

 private:
  int fd_;
  bool capable_;
};
