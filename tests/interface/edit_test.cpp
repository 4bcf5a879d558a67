// The position editor cut short by the end of input: the board is finished
// (bitboards rebuilt, position checked) before anything searches it.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

struct CUT_EDIT {
  const char *input;
  const char *answer;     // what the output holds after the edit
  const char *forbidden;  // what it must not hold after the edit ("" for nothing)
};

TEST(Edit, EditCutShortByTheEndOfInputFinishesTheBoard) {
  const CUT_EDIT cases[] = {
      // Two bare kings: the analysis that follows searches the king's five
      // moves, not the twenty of the board the edit replaced.
      {"sd 2\nnoise 0\nanalyze\nedit\n#\nKe1\nc\nKe8\n", "5/5?", "/20?"},
      // A ninth black pawn: the position is refused and replaced before the
      // analysis searches it.
      {"sd 2\nc4\nflip\nanalyze\nedit\nblack\nd4\n",
       "Illegal position, using normal initial chess position", ""},
  };
  for (const CUT_EDIT &c : cases) {
    TempDir dir;
    RUN_RESULT r = RunProgram(dir.path(), c.input);
    EXPECT_EQ(r.status, 0) << c.input << r.out;
    const size_t edit = r.out.find("edit(");
    ASSERT_NE(edit, std::string::npos) << c.input << r.out;
    const std::string after = r.out.substr(edit);
    EXPECT_NE(after.find(c.answer), std::string::npos) << c.input << after;
    if (*c.forbidden) {
      EXPECT_EQ(after.find(c.forbidden), std::string::npos) << c.input << after;
    }
  }
}

}  // namespace
