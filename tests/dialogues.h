#pragma once

#include <string>

// What each program says, for checking its runs from the outside.
struct Dialogue {
  std::string name;
  int side;
  std::string askPiece;      // everything up to the first read
  std::string askMode;       // what follows it, up to the second read
  std::string askNumber;     // in mode 1, up to the third read
  std::string countLabel;    // put before the count; empty if it is not printed
  std::string maximalLabel;  // put before the maximal number
  std::string badNumber() const { return name + ": expected a whole number, stopping\n"; }
};

inline const Dialogue kNonattack = {
    "nonattack",
    4,
    "Input:\n1 - knight\n2 - king\n3 - queen\n4 - bishop\n5 - castle\nYour choice is ",
    "\nInput mode: 1 - all arrangements, 2 - maximal number of figures\nYour choice is ",
    "\nInput number of figures: ",
    "\nNumber of arrangements: ",
    "\nMaximal number of figures: ",
};

inline const Dialogue kNonattackMini = {
    "nonattack-mini",
    2,
    "Vvedite:\n1 - kon\n2 - korol\n3 - koroleva\n4 - slon\n5 - lad",
    "\nVvedite rejim: ",
    "\nVvedi kolichestvo figur:",
    "",
    "\nMaksimalnoe chislo figur: ",
};
