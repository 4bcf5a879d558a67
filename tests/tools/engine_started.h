// Starts the engine inside a test program once, in a scratch directory, as
// the program's own start-up does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "interface/init.h"

inline void StartEngineOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  // Start-up writes its log and game files into the working directory and
  // reads a start-up file from there or from the home directory.
  static char dir[] = "/tmp/varkel_engine_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  setenv("HOME", dir, 1);
  static char name[] = "varkel";
  char *argv[] = {name, nullptr};
  testing::internal::CaptureStdout();
  StartUp(1, argv);
  testing::internal::GetCapturedStdout();
}
