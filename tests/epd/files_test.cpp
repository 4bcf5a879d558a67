// EPD file tools: normalise, purge, repair, enumerate and score files.
#include <sys/stat.h>

#include "epd/kit_fixture.h"

namespace {

const char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

class FileToolTest : public KitTest {
 protected:
  TempDir dir;
  std::string In() const { return dir.File("in.epd"); }
  std::string Out() const { return dir.File("out.epd"); }
};

// What a repair told of the operands it could not read, one "record opcode operand" each.
std::vector<std::string> repair_notes;
void NoteRepair(liT record, const char *opsym, const char *operand) {
  repair_notes.push_back(std::to_string(record) + " " + opsym + " " + operand);
}

}  // namespace

TEST_F(FileToolTest, NormaliseAndPurgeWriteCanonicalRecords) {
  dir.Write("in.epd", std::string(kStart) + "  id \"one\";  bm e4 Nf3;\n" + kStart + " c0 x;\n");
  ASSERT_TRUE(EPDNormalizeFile(In().c_str(), Out().c_str()));
  EXPECT_EQ(dir.Read("out.epd"),
            std::string(kStart) + " bm Nf3 e4; id \"one\";\n" + kStart + " c0 x;\n");
  ASSERT_TRUE(EPDPurgeOpFile("bm", In().c_str(), Out().c_str()));
  EXPECT_EQ(dir.Read("out.epd"), std::string(kStart) + " id \"one\";\n" + kStart + " c0 x;\n");
  ASSERT_TRUE(EPDPurgeOpFile("zz", In().c_str(), Out().c_str()));
  EXPECT_EQ(dir.Read("out.epd"),
            std::string(kStart) + " bm Nf3 e4; id \"one\";\n" + kStart + " c0 x;\n");
}

TEST_F(FileToolTest, EmptyAndMissingInputs) {
  dir.Write("in.epd", "");
  EXPECT_TRUE(EPDNormalizeFile(In().c_str(), Out().c_str()));
  EXPECT_TRUE(std::ifstream(Out()).good());
  EXPECT_EQ(dir.Read("out.epd"), "");
  const std::string missing = dir.File("missing.epd"), never = dir.File("never.epd");
  EXPECT_FALSE(EPDNormalizeFile(missing.c_str(), never.c_str()));
  EXPECT_FALSE(std::ifstream(never).good());
}

TEST_F(FileToolTest, BadLineStopsTheRunAndKeepsWhatWasWritten) {
  dir.Write("in.epd", std::string(kStart) + "\nnot an epd line\n" + kStart + "\n");
  EXPECT_FALSE(EPDNormalizeFile(In().c_str(), Out().c_str()));
  EXPECT_EQ(dir.Read("out.epd"), std::string(kStart) + "\n");
}

// The same file as input and output, by name or through a link, is refused
// before the input is touched.
TEST_F(FileToolTest, SameFileAsInputAndOutputIsRefused) {
  const std::string text = std::string(kStart) + " id x;\n";
  dir.Write("in.epd", text);
  ASSERT_EQ(link(In().c_str(), dir.File("link.epd").c_str()), 0);
  const std::string outputs[] = {In(), dir.File("./in.epd"), dir.File("link.epd")};
  for (const std::string &output : outputs) {
    lliT total = 0;
    EXPECT_FALSE(EPDNormalizeFile(In().c_str(), output.c_str())) << output;
    EXPECT_FALSE(EPDPurgeOpFile("id", In().c_str(), output.c_str())) << output;
    EXPECT_FALSE(EPDRepairFile(In().c_str(), output.c_str())) << output;
    EXPECT_FALSE(EPDEnumerateFile(1, In().c_str(), output.c_str(), &total)) << output;
    EXPECT_EQ(dir.Read("in.epd"), text);
  }
}

TEST_F(FileToolTest, RepairMapsMovesIntoSan) {
  dir.Write("in.epd", std::string(kStart) +
                          " am e2e4 g1f3 xx; bm nf3; pm Ng1-f3 e2e4; pv e2e4 e7e5 Ke1e3 d4;"
                          " sm d2d4; sv Nb1c3 zz;\n");
  ASSERT_TRUE(EPDRepairFile(In().c_str(), Out().c_str()));
  EXPECT_EQ(dir.Read("out.epd"), std::string(kStart) +
                                     " am Nf3 e4 xx; bm Nf3; pm Nf3 e2e4; pv e4 e5 Ke1e3 d4;"
                                     " sm d4; sv Nc3 zz;\n");
  EXPECT_EQ(Current(), kStart);  // the repair left the record's position current
}

// Moves written as their squares become SAN; an operand that names no move
// stays as it is, and the repair tells which one of which record it was.
TEST_F(FileToolTest, RepairReadsCoordinatesAndTellsWhatItCannotRead) {
  const std::string mate_in_two = "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq -";
  dir.Write("in.epd", mate_in_two + " am d5d7; bm d5f6; pm e5xf7; pv d5f6 g7f6 zz e5f7;\n" +
                          kStart + " sm e7e5; sv g1f3 g8-f6;\n");
  repair_notes.clear();
  ASSERT_TRUE(EPDRepairFile(In().c_str(), Out().c_str(), NoteRepair));
  EXPECT_EQ(dir.Read("out.epd"), mate_in_two +
                                     " am d5d7; bm Nf6+; pm Nxf7; pv Nf6+ gxf6 zz e5f7;\n" +
                                     kStart + " sm e7e5; sv Nf3 Nf6;\n");
  EXPECT_EQ(repair_notes, (std::vector<std::string>{"1 am d5d7", "1 pv zz", "2 sm e7e5"}));
}

TEST_F(FileToolTest, RepairRefusesAnIllegalPosition) {
  dir.Write("in.epd", "4k3/8/8/8/8/8/8/4K2K w - - bm Kg2;\n");
  EXPECT_FALSE(EPDRepairFile(In().c_str(), Out().c_str()));
}

// A variation longer than the move history can hold is repaired as far as
// the limits allow, and the rest is kept as it stands.
TEST_F(FileToolTest, VeryLongVariationIsRepairedWithoutEndingTheProcess) {
  std::string pv;
  for (int i = 0; i < 150; i++) pv += " Ng1f3 Ng8f6 Nf3g1 Nf6g8";  // 600 plies
  dir.Write("in.epd", std::string(kStart) + " pv" + pv + ";\n");
  ASSERT_TRUE(EPDRepairFile(In().c_str(), Out().c_str()));
  const std::string out = dir.Read("out.epd");
  EXPECT_EQ(out.rfind(std::string(kStart) + " pv Nf3 Nf6 Ng1 Ng8 Nf3", 0), 0u);
  EXPECT_NE(out.find("Nf3g1 Nf6g8;"), std::string::npos);
  EXPECT_EQ(EPDFetchPly(), 0);
}

TEST_F(FileToolTest, EnumerateWritesCountsAndRefusesBadDepths) {
  dir.Write("in.epd", std::string(kStart) + " id start;\n7k/5Q2/6K1/8/8/8/8/8 b - -\n");
  lliT total = -1;
  ASSERT_TRUE(EPDEnumerateFile(2, In().c_str(), Out().c_str(), &total));
  EXPECT_EQ(total, 400);
  EXPECT_EQ(dir.Read("out.epd"), std::string(kStart) +
                                     " acd 2; acn 400; acs 0; id start;\n"
                                     "7k/5Q2/6K1/8/8/8/8/8 b - - acd 2; acn 0; acs 0;\n");
  ASSERT_TRUE(EPDEnumerateFile(0, In().c_str(), Out().c_str(), &total));
  EXPECT_EQ(total, 2);
  dir.Write("done.epd", "kept\n");
  for (int depth : {-1, -32768, enumDepthMax + 1}) {
    EXPECT_FALSE(EPDEnumerateFile((siT)depth, In().c_str(), dir.File("done.epd").c_str(), &total));
    EXPECT_EQ(dir.Read("done.epd"), "kept\n");  // refused before the output was opened
  }
  dir.Write("in.epd", "4k3/8/8/8/8/8/8/4K2K w - -\n");
  EXPECT_FALSE(EPDEnumerateFile(1, In().c_str(), Out().c_str(), &total));
}

TEST_F(FileToolTest, ScoreCountsSolvedRecordsWith64BitSums) {
  dir.Write("in.epd", std::string(kStart) + " acd 10; acn 3000000000; acs 100; am e4; pv d4 d5;\n" +
                          kStart + " acd 12; acn 3000000000; acs 200; bm e4; pm Nf3;\n" + kStart +
                          " acd 8; acn 5; acs 1; bm Nf3; pv; pm e3; sv Nf3;\n" + kStart +
                          " acn 7; acs 1; bm e4; pv e4;\n" + kStart + " id none; pv e4;\n");
  bmsT bms;
  ASSERT_TRUE(EPDScoreFile(In().c_str(), &bms));
  EXPECT_EQ(bms.bms_total, 4);
  EXPECT_EQ(bms.bms_solve, 2);    // am avoided, and e4 found where bm is e4
  EXPECT_EQ(bms.bms_unsol, 2);    // Nf3 not e4, e3 (from pm) not Nf3
  EXPECT_EQ(bms.bms_acdflag, 0);  // the fourth record has no acd
  EXPECT_EQ(bms.bms_total_acd, 30);
  EXPECT_EQ(bms.bms_acnflag, 1);
  EXPECT_EQ(bms.bms_total_acn, 6000000012LL);
  EXPECT_EQ(bms.bms_solve_acn, 3000000007LL);
  EXPECT_EQ(bms.bms_unsol_acn, 3000000005LL);
  EXPECT_EQ(bms.bms_total_acs, 302);
  EXPECT_FALSE(EPDScoreFile(dir.File("missing.epd").c_str(), &bms));
}
