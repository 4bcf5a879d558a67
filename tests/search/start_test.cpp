// The one entry point of a game search: what each kind of request sets up
// before Iterate and takes down after, seen from the book hook, which Iterate
// calls first when the search is not itself a book search.
#include "search/start.h"

#include <cstring>

#include "search_fixture.h"

namespace {

struct SEEN {
  int calls = 0;
  int thinking = 0, pondering = 0, puzzling = 0;
  int pathl = 0, pathd = 0;
  bool root_is_game = false;
  int hash_move = 0;  // the table's move for the root, before the search
};
SEEN seen;

int RecordingBook(TREE *tree, int wtm_at_root, int) {
  seen.calls++;
  seen.thinking = thinking;
  seen.pondering = pondering;
  seen.puzzling = puzzling;
  seen.pathl = last_pv.pathl;
  seen.pathd = last_pv.pathd;
  seen.root_is_game = memcmp(&tree->position[1], &tree->position[0], sizeof(SEARCH_POSITION)) == 0;
  int alpha = 0;
  tree->hash_move[0] = 0;
  HashProbe(tree, 0, 0, wtm_at_root, &alpha, 999999);
  seen.hash_move = tree->hash_move[0];
  return 0;
}

class StartTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    saved_hook_ = book_hook;
    book_hook = RecordingBook;
    Prepare();
  }
  void TearDown() override { book_hook = saved_hook_; }
  // A game position, a variation kept from an earlier search, and a root
  // state the caller left different from the game's.
  void Prepare() {
    seen = SEEN{};
    Fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    search_depth = 2;
    last_pv.path[1] = MakeMoveWord(F1, B5, bishop, 0);
    last_pv.pathl = 1;
    last_pv.pathd = 5;
    tree->position[1].rule_50_moves = 7;
  }

 private:
  BookHook saved_hook_ = nullptr;
};

TEST_F(StartTest, EachRequestPreparesItsSearchAndLowersItsFlag) {
  struct CASE {
    const char *name;
    SEARCH_REQUEST request;
    int thinking, pondering, puzzling, pathl, pathd;
    bool root_is_game;
  };
  const CASE cases[] = {
      {"think", {.wtm = white}, 1, 0, 0, 0, 0, true},
      {"analyse", {.wtm = white, .role = ROLE_PONDERING}, 0, 1, 0, 0, 0, true},
      {"puzzle", {.wtm = white, .type = puzzle, .role = ROLE_PUZZLING}, 0, 0, 1, 0, 0, true},
      {"annotate", {.wtm = white, .type = annotate, .role = ROLE_NONE}, 0, 0, 0, 0, 0, true},
      {"ponder",
       {.wtm = white, .role = ROLE_PONDERING, .kept_pv = PV_KEEP, .root_is_game = false},
       0,
       1,
       0,
       1,
       5,
       false},
      {"depth one", {.wtm = white, .kept_pv = PV_DEPTH_ONE}, 1, 0, 0, 1, 0, true},
  };
  for (const CASE &c : cases) {
    Prepare();
    SearchGamePosition(c.request);
    EXPECT_EQ(seen.calls, 1) << c.name;
    EXPECT_EQ(seen.thinking, c.thinking) << c.name;
    EXPECT_EQ(seen.pondering, c.pondering) << c.name;
    EXPECT_EQ(seen.puzzling, c.puzzling) << c.name;
    EXPECT_EQ(seen.pathl, c.pathl) << c.name;
    EXPECT_EQ(seen.pathd, c.pathd) << c.name;
    EXPECT_EQ(seen.root_is_game, c.root_is_game) << c.name;
    EXPECT_EQ(thinking + pondering + puzzling + booking, 0) << c.name;
  }
}

// A search among book moves runs inside the search that asked the book: it
// must not ask the book again, and it keeps the root as it was.
TEST_F(StartTest, ABookSearchAsksNoBookAndKeepsItsRoot) {
  SearchGamePosition(
      {.wtm = white, .role = ROLE_BOOKING, .kept_pv = PV_DEPTH_ONE, .root_is_game = false});
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(booking, 0);
  EXPECT_EQ(tree->position[1].rule_50_moves, 7);
}

TEST_F(StartTest, OnlyFreshTablesForgetTheLastSearch) {
  SearchGamePosition({.wtm = white});
  SearchGamePosition({.wtm = white});
  EXPECT_NE(seen.hash_move, 0);
  SearchGamePosition({.wtm = white, .fresh_tables = true});
  EXPECT_EQ(seen.hash_move, 0);
}

}  // namespace
