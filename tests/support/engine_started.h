// Starts the engine inside a test program once, in a scratch directory of its
// own, as the program's start-up does; the directory goes when the program ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "interface/init.h"
#include "support/program.h"

inline void StartEngineOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  // Start-up writes its log and game files into the working directory and
  // reads a start-up file from there or from the home directory.
  static TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  setenv("HOME", dir.path().c_str(), 1);
  KeepStandardInputOpen();
  static char name[] = "varkel";
  char *argv[] = {name, nullptr};
  testing::internal::CaptureStdout();
  StartUp(1, argv);
  testing::internal::GetCapturedStdout();
  // Start-up reaps every child; the tests wait for the programs they start.
  signal(SIGCHLD, SIG_DFL);
}
