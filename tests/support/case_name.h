// Readable names for the cases of a parameterised suite, stable from build to
// build: the case's own name (its `name` field, or the text itself), with
// every character a test name cannot hold turned into '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <type_traits>

inline std::string TestNameOf(std::string text) {
  for (char &c : text)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

struct CaseName {
  template <typename P>
  std::string operator()(const ::testing::TestParamInfo<P> &info) const {
    if constexpr (std::is_convertible_v<P, std::string>)
      return TestNameOf(info.param);
    else
      return TestNameOf(info.param.name);
  }
};
