// Makes a pseudo-terminal the test program's standard input for the life of
// the object, so that lines written to it arrive as if typed.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

class TerminalStdin {
 public:
  TerminalStdin() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) || unlockpt(master_)) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    saved_ = dup(0);
    dup2(slave_, 0);
  }
  ~TerminalStdin() {
    if (saved_ >= 0) dup2(saved_, 0), close(saved_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return saved_ >= 0; }
  // Types text at the terminal; true when all of it was written.
  bool Type(const std::string &text) const {
    return write(master_, text.data(), text.size()) == (ssize_t)text.size();
  }

 private:
  int master_ = -1, slave_ = -1, saved_ = -1;
};
