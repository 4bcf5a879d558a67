// A fresh EPD kit for every test, and helpers that set positions and read moves.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "epd/epdkit.h"
#include "support/program.h"

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { EPDInit(); }
  void TearDown() override { EPDTerm(); }
};

// EPD text decoded and encoded again; "NULL" when it does not decode.
inline std::string RoundTrip(const std::string &text) {
  epdT *epdptr = EPDDecode(text.c_str());
  if (!epdptr) return "NULL";
  char *encoded = EPDEncode(epdptr);
  std::string result = encoded;
  EPDMemoryFree(encoded);
  EPDReleaseEPD(epdptr);
  return result;
}

// Makes the position of an EPD text the kit's base position with its legal moves.
inline bool SetPosition(const std::string &text) {
  epdT *epdptr = EPDDecode(text.c_str());
  if (!epdptr) return false;
  EPDCollapse();
  EPDRealize(epdptr);
  EPDReleaseEPD(epdptr);
  if (!EPDIsLegal()) return false;
  EPDGenMoves();
  return true;
}

inline std::string San(const mT *mptr) {
  sanT san;
  EPDSANEncode(mptr, san);
  return san;
}

// The SAN of every move of the current list, in list order.
inline std::vector<std::string> MoveList() {
  std::vector<std::string> moves;
  for (siT i = 0; i < EPDFetchMoveCount(); i++) moves.push_back(San(EPDFetchMove(i)));
  return moves;
}

inline std::string Current() {
  char *text = EPDGenBasicCurrent();
  std::string result = text;
  EPDMemoryFree(text);
  return result;
}

// Reads a SAN move tolerantly in the current position and plays it as the new base.
inline bool Play(const std::string &san) {
  EPDGenMoves();
  mT *mptr = EPDSANDecodeAux(san.c_str(), 0);
  if (!mptr) return false;
  EPDExecuteUpdate(mptr);
  EPDCollapse();
  EPDGenMoves();
  return true;
}

inline std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}
