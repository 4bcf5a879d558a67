// EPD record text: the tokenizer, decoding, encoding and the normal form.
#include <algorithm>

#include "epd/kit_fixture.h"

// Each call replaces the tokens of the one before, and a fetch at or past the count gives null.
// Quotes do not hold words together, so the quoted operand comes out as two tokens.
TEST_F(KitTest, TokenizerSplitsAtWhiteSpaceOnly) {
  EPDTokenize("  \t ");
  EXPECT_EQ(EPDTokenCount(), 0);
  EXPECT_EQ(EPDTokenFetch(0), nullptr);
  EPDTokenize(" a\tbc  d  ");
  ASSERT_EQ(EPDTokenCount(), 3);
  EXPECT_STREQ(EPDTokenFetch(0), "a");
  EXPECT_STREQ(EPDTokenFetch(1), "bc");
  EXPECT_STREQ(EPDTokenFetch(2), "d");
  EXPECT_EQ(EPDTokenFetch(3), nullptr);
  EPDTokenize("id \"two words\";");
  ASSERT_EQ(EPDTokenCount(), 3);
  EXPECT_STREQ(EPDTokenFetch(1), "\"two");
  EXPECT_STREQ(EPDTokenFetch(2), "words\";");
}

TEST_F(KitTest, CharacterClassesIgnoreCase) {
  EXPECT_EQ(EPDEvaluatePiece('n'), p_n);
  EXPECT_EQ(EPDEvaluatePiece('N'), p_n);
  EXPECT_EQ(EPDEvaluateFile('H'), 7);
  EXPECT_EQ(EPDEvaluateRank('9'), -1);
  EXPECT_EQ(EPDEvaluateRank('0'), -1);
  EXPECT_EQ(EPDEvaluateColor('B'), c_b);
  EXPECT_FALSE(EPDCheckPiece('x'));
}

TEST_F(KitTest, StringHelpersMakeNewTexts) {
  char *text = EPDStringAppendStr(EPDStringGrab("ab"), "");
  text = EPDStringAppendChar(text, 'c');
  EXPECT_STREQ(text, "abc");
  EPDMemoryFree(text);
  // A request for zero bytes must still return a block that can be written to and freed.
  void *block = EPDMemoryGrab(0);
  ASSERT_NE(block, nullptr);
  *(char *)block = 1;
  EPDMemoryFree(block);
}

// Only the four position fields, because the decoder refuses a record with move counters.
const char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// One operation of every standard opcode, written in reverse order with
// operands of both kinds, comes back sorted with its operands kept.
TEST_F(KitTest, EveryStandardOpcodeRoundTripsInNormalForm) {
  std::vector<std::string> operations;
  for (int i = 0; i < epdsoL; i++) {
    // The expected text keeps the order of this table, so the test also requires the table itself
    // to be sorted by opcode.
    std::string op = epdkit::epdsostrv[i];
    // Both opcodes take moves, and their operands are sorted as well: "e4 Nf3 d4" comes back as
    // "Nf3 d4 e4", capitals first. Other opcodes get a string and a symbol, a number or nothing,
    // depending on i % 3, and keep their operand order.
    if (op == "am" || op == "bm")
      op += " e4 Nf3 d4";
    else if (i % 3 == 0)
      op += " \"a string; with blanks\" sym";
    else if (i % 3 == 1)
      op += " 12345";
    operations.push_back(op + ";");
  }
  std::string input = kStart;
  for (auto it = operations.rbegin(); it != operations.rend(); ++it) input += "  " + *it;
  std::string expected = kStart;
  for (const auto &op : operations) {
    std::string normal = op;
    // With position 0, rfind looks only at the start of the text, so it works as a prefix test.
    if (op.rfind("am ", 0) == 0 || op.rfind("bm ", 0) == 0) normal = op.substr(0, 3) + "Nf3 d4 e4;";
    expected += " " + normal;
  }
  EXPECT_EQ(RoundTrip(input), expected);
  // A text already in normal form must come back unchanged.
  EXPECT_EQ(RoundTrip(expected), expected);
}

// Decoding checks form and not chess sense: an empty board, castling rights without rooks and a bm
// move that cannot be played all pass. Operations are sorted by opcode, while equal opcodes keep
// their input order, as "id b; id a;" shows.
TEST_F(KitTest, DecodingKeepsWhatTheGrammarAllows) {
  struct Case {
    const char *input, *output;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/8 W - E3", "8/8/8/8/8/8/8/8 w - e3"},
      {"4k3/8/8/8/8/8/8/4K3 b Kq -", "4k3/8/8/8/8/8/8/4K3 b Kq -"},
      {"4k3/8/8/8/8/8/8/4K3 w - - noop;", "4k3/8/8/8/8/8/8/4K3 w - - noop;"},
      {"4k3/8/8/8/8/8/8/4K3 w - - c0 \"\";", "4k3/8/8/8/8/8/8/4K3 w - - c0 \"\";"},
      {"4k3/8/8/8/8/8/8/4K3 w - - zz 1; id x; bm e4;",
       "4k3/8/8/8/8/8/8/4K3 w - - bm e4; id x; zz 1;"},
      {"4k3/8/8/8/8/8/8/4K3 w - - id b; id a;", "4k3/8/8/8/8/8/8/4K3 w - - id b; id a;"},
  };
  for (const Case &c : cases) EXPECT_EQ(RoundTrip(c.input), c.output) << c.input;
}

// Each text breaks one rule of the grammar. The rank "08" adds up to eight files and is refused
// all the same, because the digit 0 is not allowed.
TEST_F(KitTest, MalformedTextDecodesToNull) {
  const char *const bad[] = {
      "",
      "   ",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // FEN counters
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",        // no en passant field
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",               // seven ranks
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",      // digit 9
      "rnbqkbnr/pppppppp/08/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",     // digit 0
      "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",     // nine files
      "rnbqkbnr/pppppppp/7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",      // short rank
      "rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",      // bad letter
      "4k3/8/8/8/8/8/8/4K3 x - -",                                 // bad colour
      "4k3/8/8/8/8/8/8/4K3 w qK -",                                // castling order
      "4k3/8/8/8/8/8/8/4K3 w KX -",                                // castling letter
      "4k3/8/8/8/8/8/8/4K3 w - i3",                                // en passant file
      "4k3/8/8/8/8/8/8/4K3 w - e9",                                // en passant rank
      "4k3/8/8/8/8/8/8/4K3 w - -x",                                // en passant tail
      "4k3/8/8/8/8/8/8/4K3 w - - bm e4",                           // no semicolon
      "4k3/8/8/8/8/8/8/4K3 w - - id \"open",                       // open string
      "4k3/8/8/8/8/8/8/4K3 w - - ;",                               // no opcode
      "4k3/8/8/8/8/8/8/4K3 w - - bm",                              // opcode only
  };
  for (const char *text : bad) EXPECT_EQ(RoundTrip(text), "NULL") << text;
}

TEST_F(KitTest, AddOpReplacesAndEncodeNormalisesTheCallersRecord) {
  epdT *epdptr = EPDDecode("4k3/8/8/8/8/8/8/4K3 w - - id x;");
  ASSERT_NE(epdptr, nullptr);
  EPDAddOpInt(epdptr, epdso_acn, 1);
  // The value lies above 2147483647, so a signed 32-bit integer anywhere on its way to the text
  // would change it.
  EPDAddOpInt(epdptr, epdso_acn, 3195901860LL);  // beyond 32 bits
  // Added operations go to the tail, and the second add leaves a single acn behind.
  EXPECT_STREQ(epdptr->epd_taileop->eop_opsym, "acn");
  char *text = EPDEncode(epdptr);
  EXPECT_STREQ(text, "4k3/8/8/8/8/8/8/4K3 w - - acn 3195901860; id x;");
  // Encoding sorts the record it is given, not a copy, so a head or tail pointer taken earlier may
  // no longer be the head or tail.
  EXPECT_STREQ(epdptr->epd_headeop->eop_opsym, "acn");
  // The encoded text is separate from the record, and the caller frees both.
  EPDMemoryFree(text);
  EPDReleaseEPD(epdptr);
}

TEST_F(KitTest, LocateFindsTheFirstOfEqualEntries) {
  epdT *epdptr = EPDDecode("4k3/8/8/8/8/8/8/4K3 w - - c0 a a; c0 b;");
  ASSERT_NE(epdptr, nullptr);
  eopT *first = EPDLocateEOP(epdptr, "c0");
  EXPECT_EQ(first, epdptr->epd_headeop);
  // The operation holds two equal operands, so only a pointer comparison can tell the first from
  // the second.
  EXPECT_EQ(EPDLocateEOV(first, "a"), first->eop_headeov);
  EPDDropIfLocEOPCode(epdptr, 5);
  // Only the first c0 has been dropped, so the lookup now reaches the one that came second.
  EXPECT_STREQ(EPDLocateEOP(epdptr, "c0")->eop_headeov->eov_str, "b");
  EPDReleaseEPD(epdptr);
}

// Random bytes and mutated records never crash the decoder; whatever decodes
// is in normal form, so encoding it twice gives one text.
TEST_F(KitTest, MutatedTextDecodesSafelyAndNormalFormIsStable) {
  const std::string seed = std::string(kStart) + " bm Nf3 e4; c0 \"a; b\"; id x; pv e4 e5;";
  const char alphabet[] = "pnbrqkPNBRQK12345678/ wb-KQkqeh3;\"\t_x";
  // A fixed start value makes every run produce the same texts, so a failure can be repeated.
  unsigned state = 7;
  // The comma updates state first and then returns it without its low eight bits, which repeat
  // with short periods in a generator of this kind.
  auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 8); };
  int decoded = 0;
  for (int i = 0; i < 20000; i++) {
    std::string text = seed;
    for (int edits = 1 + next() % 4; edits > 0; edits--) {
      const size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = alphabet[next() % (sizeof(alphabet) - 1)]; break;
        case 1: text.erase(at, 1 + next() % 3); break;
        default: text.insert(at, 1, alphabet[next() % (sizeof(alphabet) - 1)]); break;
      }
      // The next edit takes a remainder by the text's size, which must not be zero.
      if (text.empty()) text = "x";
    }
    const std::string once = RoundTrip(text);
    if (once == "NULL") continue;
    decoded++;
    EXPECT_EQ(RoundTrip(once), once) << text;
  }
  // Rejected texts are skipped above, so this floor keeps the loop from passing without having
  // compared enough normal forms.
  EXPECT_GT(decoded, 1000);
  std::string noise(5000, 0);
  // Values run from 1 to 255, since a zero byte would end the C string early.
  for (char &ch : noise) ch = (char)(1 + next() % 255);
  EXPECT_EQ(RoundTrip(noise), "NULL");
}
