// The transposition table: mate-score translation, bound handling, the
// replacement rules, the side to move in the key, torn slots and the
// missing table.
#include "search_fixture.h"

namespace {

constexpr int MOVE_A = MakeMoveWord(E2, E4, pawn);
constexpr int MOVE_B = MakeMoveWord(G1, F3, knight);

class HashTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    transposition_id = 1;
  }
  // Keys chosen freely: the table reads only hash_key.
  void Key(uint64_t key) { tree->pos.hash_key = key; }
  void Store(int ply, int depth, int type, int value, int move = MOVE_A) {
    tree->curmv[ply] = move;
    tree->pv[ply].path[ply] = move;
    tree->pv[ply].pathl = ply;
    HashStore(tree, ply, depth, white, type, value);
  }
  int Probe(int ply, int depth, int *alpha, int beta, int side = white) {
    return HashProbe(tree, ply, depth, side, alpha, beta);
  }
  HASH_ENTRY &BucketOf(uint64_t key) { return trans_ref[(uint32_t)key & (uint32_t)hash_mask]; }
  // Two keys of one bucket, which share their always slot too.
  uint64_t Neighbour(uint64_t key) { return key + (1ULL << 40); }
};

TEST_F(HashTest, MateScoresAreStoredRelativeToTheNode) {
  struct {
    int stored, read;
  } cases[] = {{32760, 32762}, {-32760, -32762}, {1234, 1234}, {-32468, -32468}};
  for (auto c : cases) {
    InitializeHashTables();
    transposition_id = 1;
    Key(0x1234567800000005ULL);
    Store(5, 4, TT_EXACT, c.stored);
    int alpha = -MATE;
    EXPECT_EQ(Probe(3, 4, &alpha, MATE), TT_EXACT) << c.stored;
    EXPECT_EQ(alpha, c.read) << c.stored;
  }
}

TEST_F(HashTest, BoundsCutOnlyWhenTheyProveTheWindow) {
  Key(0xABCDEF0000000011ULL);
  Store(2, 6, TT_LOWER, 100);
  int alpha = 0;
  EXPECT_EQ(Probe(2, 6, &alpha, 100), TT_LOWER);
  EXPECT_EQ(Probe(2, 6, &alpha, 101), TT_MISS);  // a lower bound below beta
  EXPECT_EQ(tree->hash_move[2], MOVE_A);
  EXPECT_EQ(Probe(2, 7, &alpha, 50), TT_MISS);  // not deep enough
  Key(0xABCDEF0000000012ULL);
  Store(2, 6, TT_UPPER, -20, 0);
  alpha = -20;
  EXPECT_EQ(Probe(2, 6, &alpha, -19), TT_UPPER);
  alpha = -30;
  EXPECT_EQ(Probe(2, 6, &alpha, -10), TT_NO_NULL);  // no cut, but a null move would fail
  EXPECT_EQ(Probe(2, 20, &alpha, -10), TT_MISS);    // too shallow even for that
}

TEST_F(HashTest, ExactScoresFromTablebasesAreMarked) {
  Key(0x77ULL);
  Store(3, TB_DRAFT, TT_EXACT, 500, 0);
  int alpha = 0;
  EXPECT_EQ(Probe(3, 40, &alpha, 10), TT_EXACT_TB);
  EXPECT_EQ(alpha, 500);  // written even outside the window
}

TEST_F(HashTest, TheSideToMoveIsPartOfTheKey) {
  Key(0x4242ULL);
  Store(2, 5, TT_EXACT, 77);
  int alpha = 0;
  EXPECT_EQ(Probe(2, 5, &alpha, 100, black), TT_MISS);
  EXPECT_EQ(tree->hash_move[2], 0);
  EXPECT_EQ(Probe(2, 5, &alpha, 100, white), TT_EXACT);
}

TEST_F(HashTest, ATornSlotIsAMiss) {
  Key(0x99ULL);
  Store(2, 5, TT_EXACT, 77);
  TABLE_ENTRY &slot = BucketOf(0x99ULL).prefer;
  // Another writer's data word over this key's check word.
  slot.word1.store(slot.word1.load() ^ (1ULL << 33));
  int alpha = 0;
  EXPECT_EQ(Probe(2, 5, &alpha, 100), TT_MISS);
  EXPECT_EQ(tree->hash_move[2], 0);
  EXPECT_EQ(alpha, 0);
}

TEST_F(HashTest, DeeperEntryOfThisSearchKeepsThePreferredSlot) {
  uint64_t deep = 0x500ULL, shallow = Neighbour(0x500ULL);
  Key(deep);
  Store(2, 9, TT_EXACT, 10, MOVE_A);
  Key(shallow);
  Store(2, 3, TT_EXACT, 20, MOVE_B);
  int alpha = 0;
  Key(deep);
  EXPECT_EQ(Probe(2, 9, &alpha, 100), TT_EXACT);
  EXPECT_EQ(alpha, 10);
  Key(shallow);
  EXPECT_EQ(Probe(2, 3, &alpha, 100), TT_EXACT);  // found in its always slot
  EXPECT_EQ(alpha, 20);
  // In the next search the old deep entry yields its preferred slot and moves down.
  transposition_id = 2;
  Key(shallow);
  Store(2, 1, TT_EXACT, 30, MOVE_B);
  Key(deep);
  EXPECT_EQ(Probe(2, 9, &alpha, 100), TT_EXACT);
  EXPECT_EQ(alpha, 10);
}

TEST_F(HashTest, AShallowProbeOfThePreferredSlotStillReadsTheAlwaysSlot) {
  uint64_t key = 0x600ULL;
  Key(key);
  Store(2, 2, TT_LOWER, 300, MOVE_B);  // preferred slot, shallow
  // A deep entry of the same key written straight into its always slot.
  HASH_ENTRY &bucket = BucketOf(key);
  uint64_t word1 = (3ULL << 59) | (1ULL << 61) | ((uint64_t)MOVE_A << 32) | (12ULL << 17) |
                   (uint64_t)(250 + 65536);
  TABLE_ENTRY &always = bucket.always[(key >> log_hash) & 1];
  always.word1.store(word1);
  always.word2.store(key ^ word1);
  int alpha = 0;
  EXPECT_EQ(Probe(2, 10, &alpha, 400), TT_EXACT);
  EXPECT_EQ(alpha, 250);
  EXPECT_EQ(tree->hash_move[2], MOVE_B);  // the preferred slot's move wins
}

TEST_F(HashTest, AnEmptyPreferredSlotDoesNotWipeTheAlwaysSlot) {
  uint64_t key = 0x700ULL;
  Key(key);
  tree->pv[2].path[2] = MOVE_B;
  HashStorePV(tree, 2, white);  // a seeded move lands in the always slot
  Key(Neighbour(key));
  Store(2, 4, TT_EXACT, 5);  // takes the empty preferred slot
  Key(key);
  int alpha = 0;
  Probe(2, 1, &alpha, 100);
  EXPECT_EQ(tree->hash_move[2], MOVE_B);
}

TEST_F(HashTest, ClearedScoresLeaveMoveHints) {
  Key(0x800ULL);
  Store(2, 8, TT_EXACT, 99);
  ClearHashTableScores();
  int alpha = 0;
  EXPECT_EQ(Probe(2, 1, &alpha, 100), TT_MISS);
  EXPECT_EQ(tree->hash_move[2], MOVE_A);
  EXPECT_EQ(alpha, 0);
}

TEST_F(HashTest, StorePVUpdatesOnlyTheMove) {
  Key(0x900ULL);
  Store(2, 6, TT_EXACT, 42, MOVE_A);
  tree->pv[2].path[2] = MOVE_B;
  HashStorePV(tree, 2, white);
  int alpha = 0;
  EXPECT_EQ(Probe(2, 6, &alpha, 100), TT_EXACT);
  EXPECT_EQ(alpha, 42);
  EXPECT_EQ(tree->hash_move[2], MOVE_B);
}

TEST_F(HashTest, EmptiedOrMissingTableAnswersMiss) {
  Key(0xA00ULL);
  Store(2, 6, TT_EXACT, 42);
  InitializeHashTables();
  int alpha = 0;
  EXPECT_EQ(Probe(2, 0, &alpha, 100), TT_MISS);
  EXPECT_EQ(tree->hash_move[2], 0);
  HASH_ENTRY *table = trans_ref;
  uint64_t size = hash_table_size;
  int log = log_hash, mask = hash_mask;
  trans_ref = nullptr;
  hash_table_size = 0;
  log_hash = hash_mask = 0;
  Store(2, 6, TT_EXACT, 42);
  tree->hash_move[2] = 123;
  EXPECT_EQ(Probe(2, 0, &alpha, 100), TT_MISS);
  EXPECT_EQ(tree->hash_move[2], 0);
  HashStorePV(tree, 2, white);
  ClearHashTableScores();
  trans_ref = table;
  hash_table_size = size;
  log_hash = log;
  hash_mask = mask;
}

TEST_F(HashTest, ResizeEmptiesTheNewTable) {
  ASSERT_TRUE(ResizeHashTable(48 * 1024 * 3));  // rounds down to 2048 buckets
  EXPECT_EQ(hash_table_size, 2048u);
  EXPECT_EQ(hash_mask, 2047);
  int alpha = 0;
  Key(0xB00ULL);
  EXPECT_EQ(Probe(2, 0, &alpha, 100), TT_MISS);
  EXPECT_EQ(tree->hash_move[2], 0);
  ASSERT_TRUE(ResizeHashTable(48ULL << 16));
  EXPECT_EQ(hash_table_size, 1u << 16);
}

}  // namespace
