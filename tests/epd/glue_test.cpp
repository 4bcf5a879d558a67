// The epd commands through the engine's command interpreter.
#include <gtest/gtest.h>

#include "support/program.h"

namespace {

// Feeds command scripts to the engine and checks the text it prints and the files it writes.
// RunVarkel starts one process per script, and Has searches its output for a fragment, so other
// lines may surround the fragment but none may fall inside it. Each script ends with quit. Tests
// that need files fill a TempDir first, pass its path to the run and read the results back while
// the directory still exists.
const char kStartFields[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

struct RUN {
  std::string out;
};

// The engine's output on this input, run in a scratch directory.
RUN RunVarkel(const std::string &input, const std::string &dir = "") {
  // Made even when dir is given, and kept until the function returns. A caller that wants to look
  // at files afterwards must pass a directory it owns.
  TempDir scratch;
  const RUN_RESULT result = RunProgram(dir.empty() ? scratch.path() : dir, input);
  // Scripts that provoke fault lines come through here too: a refused command must still leave the
  // exit status at 0.
  EXPECT_EQ(result.status, 0) << result.out;
  return {result.out};
}

bool Has(const RUN &run, const std::string &text) {
  return run.out.find(text) != std::string::npos;
}

}  // namespace

TEST(EpdGlue, StartUpPrintsTheKitRevision) {
  const RUN run = RunVarkel("quit\n");
  EXPECT_TRUE(Has(run, "EPD Kit revision date: 1996.04.21\n"));
}

TEST(EpdGlue, MoveListAndFieldsOfTheEnginePosition) {
  const RUN run =
      RunVarkel("epddsml\nepdshow\nsetboard 4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1\nepdshow\nquit\n");
  // The listing is sorted with capitals first, unlike the kit's generation order, which starts
  // with Nc3.
  EXPECT_TRUE(Has(run,
                  "There are 20 moves available.\n"
                  " Na3 Nc3 Nf3 Nh3 a3 a4 b3 b4 c3 c4 d3 d4 e3 e4 f3 f4 g3 g4 h3 h4\n"));
  EXPECT_TRUE(Has(run, std::string(kStartFields) + "\n"));
  // setboard was given six fields; epdshow prints four, without the counters 0 1.
  EXPECT_TRUE(Has(run, "4k3/8/8/8/3pP3/8/8/4K3 b - e3\n"));
}

TEST(EpdGlue, MoveListOfMatedAndSingleMoveSides) {
  // In the first position the rook on a8 checks along the back rank and Black's own pawns shut the
  // king in. In the second the queen on f6 checks h8 and covers g7, the white king covers h7, and
  // only g8 is left.
  const RUN run = RunVarkel(
      "setboard R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1\nepddsml\n"
      "setboard 7k/8/5Q1K/8/8/8/8/8 b - - 0 1\nepddsml\nquit\n");
  EXPECT_TRUE(Has(run, "No moves are available.\n"));
  EXPECT_TRUE(Has(run, "There is 1 move available.\n Kg8\n"));
}

TEST(EpdGlue, WordCountsAndFaultLines) {
  const RUN run = RunVarkel(
      "epdhelp x\nepdcics host\nepdcics host 5000\nepdmore nothing\nepdenum 1 a\n"
      "epdnoop a b c\nepdcert x\nepdlrec file\nEPDHELP\nquit\n");
  EXPECT_TRUE(Has(run,
                  "This command takes no parameters.\n"
                  "EG fault: a problem occurred during epdhelp processing\n"));
  EXPECT_TRUE(Has(run,
                  "This command takes two parameters\n"
                  "EG fault: a problem occurred during epdcics processing\n"));
  // The word count is checked first: one word after epdcics earns the count message, two get as
  // far as this reply.
  EXPECT_TRUE(Has(run,
                  "This command is not yet implemented.\n"
                  "EG fault: a problem occurred during epdcics processing\n"));
  EXPECT_TRUE(Has(run,
                  "Unknown command: nothing\n"
                  "EG fault: a problem occurred during epdmore processing\n"));
  EXPECT_TRUE(Has(run, "This command takes three parameters\n"));
  EXPECT_TRUE(Has(run,
                  "This command takes two parameters\n"
                  "EG fault: a problem occurred during epdlrec processing\n"));
  // The six are epdhelp x, both epdcics lines, epdmore nothing, epdenum 1 a and epdlrec file.
  EXPECT_EQ(Occurrences(run.out, "EG fault"), 6);             // epdnoop and epdcert succeed
  EXPECT_FALSE(Has(run, "Available EPD glue command list"));  // EPDHELP is no glue command
}

TEST(EpdGlue, HelpPagesAndDetailedHelp) {
  const RUN run = RunVarkel("epdhelp\nepdmore epdlrec\nquit\n");
  EXPECT_EQ(Occurrences(run.out, "Available EPD glue command list\n"), 3);
  // Three pages need only two prompts, one for each page turn.
  EXPECT_EQ(Occurrences(run.out, "Press <return> for more command help\n"), 2);
  EXPECT_TRUE(Has(run, "epdtest: EPD glue developer testing\n"));
  EXPECT_TRUE(Has(run, "epdlrec: Load a selected EPD record from a file\n\n"));
}

TEST(EpdGlue, TagPairsOfTheGameRecord) {
  const RUN run = RunVarkel(
      "epdstpv White Some_Body_Else\nepddtpv White\nepddtpv Colour\nepdstpv Result 1-0\n"
      "epddstr\nquit\n");
  // A value is a single word of the command line, so underscores stand for its spaces and are
  // turned into them when the tag is stored.
  EXPECT_TRUE(Has(run, "[White \"Some Body Else\"]\n"));
  EXPECT_TRUE(Has(run,
                  "Unknown tag name; available tag names are:\n"
                  "   Event   Site   Date   Round   White   Black   Result\n"));
  EXPECT_TRUE(Has(run,
                  "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n"
                  "[White \"Some Body Else\"]\n[Black \"\"]\n[Result \"1-0\"]\n"));
}

TEST(EpdGlue, FileCommands) {
  TempDir dir;
  const std::string in = "in.epd";
  // The operations are deliberately out of alphabetical order, and bm is given as squares, so the
  // output files show which commands sort and which rewrite moves.
  dir.Write(in, std::string(kStartFields) + " bm e2e4; id \"start\"; ce 32760; pv Nf3;\n");
  const RUN run = RunVarkel("epdenum 3 " + in + " enum.epd\n" +         //
                                "epdenum -1 " + in + " neg.epd\n" +     //
                                "epdpfdr " + in + " fixed.epd\n" +      //
                                "epdpfdn " + in + " " + in + "\n" +     //
                                "epdpfop id " + in + " purged.epd\n" +  //
                                "epdbfix " + in + " bookup.epd\n" +     //
                                "epdpflc " + in + "\nepdscor " + in + "\nquit\n",
                            dir.path());
  // The start position has 20 first moves, 400 two-move sequences and 8902 three-move sequences.
  EXPECT_TRUE(Has(run, "Enumeration to depth 3 totals 8902\n"));
  EXPECT_TRUE(Has(run,
                  "The depth must be a number from 0 to 63.\n"
                  "EG fault: a problem occurred during epdenum processing\n"));
  // The depth is rejected before the output file is created.
  EXPECT_FALSE(dir.Exists("neg.epd"));
  EXPECT_TRUE(Has(run, "EG fault: a problem occurred during epdpfdn processing\n"));
  // The record expects e2e4 but its pv begins with Nf3, so it counts as unsolved: 0 of 1 solved,
  // 100 percent unsolved.
  EXPECT_TRUE(Has(run, "PFLC: record 1:   cook: Nf3   ID: start\n"));
  EXPECT_TRUE(
      Has(run, "total: 1\nsolve: 0   solve percent: 0.00\nunsol: 1   unsol percent: 100.00\n"));
  // The written record has its operations in alphabetical order, so ce now precedes id. bm keeps
  // its squares; of these commands only epdpfdr turns them into SAN.
  EXPECT_EQ(dir.Read("enum.epd"),
            std::string(kStartFields) +
                " acd 3; acn 8902; acs 0; bm e2e4; ce 32760; id \"start\"; pv Nf3;\n");
  EXPECT_EQ(dir.Read("fixed.epd"),
            std::string(kStartFields) + " bm e4; ce 32760; id \"start\"; pv Nf3;\n");
  // The old order, with id before ce, shows that the refused epdpfdn did not rewrite its own
  // input.
  EXPECT_EQ(dir.Read("in.epd"),
            std::string(kStartFields) + " bm e2e4; id \"start\"; ce 32760; pv Nf3;\n");
  EXPECT_EQ(dir.Read("purged.epd"), std::string(kStartFields) + " bm e2e4; ce 32760; pv Nf3;\n");
  EXPECT_EQ(dir.Read("bookup.epd"), std::string(kStartFields) + " ce 32760; pv Nf3;\n");
}

// epdpfdr writes a move given as its squares in SAN, and names each operand
// that it leaves as it stands because it names no legal move.
TEST(EpdGlue, RepairNamesTheOperandsItCannotRead) {
  TempDir dir;
  // The moves of a pv are read one after another: e7e5 is Black's reply to e2e4, and f1c4 is
  // possible only once the e-pawn has left e2. The bm operands are alternatives, both read in the
  // start position.
  dir.Write("in.epd", std::string(kStartFields) + " bm g1f3 b1b3; pv e2e4 e7e5 f1c4 xx;\n");
  const RUN run = RunVarkel("epdpfdr in.epd out.epd\nquit\n", dir.path());
  EXPECT_EQ(dir.Read("out.epd"), std::string(kStartFields) + " bm Nf3 b1b3; pv e4 e5 Bc4 xx;\n");
  EXPECT_TRUE(Has(run,
                  "Record 1: bm operand b1b3 names no legal move; left unchanged\n"
                  "Record 1: pv operand xx names no legal move; left unchanged\n"))
      << run.out;
  // An unreadable operand is reported but does not make the command fail.
  EXPECT_FALSE(Has(run, "EG fault"));
}

// A file command that cannot run says why before its fault line.
TEST(EpdGlue, FileCommandsNameWhatStopsThem) {
  TempDir dir;
  dir.Write("in.epd", std::string(kStartFields) + "\n");
  dir.Write("bad.epd", "not a record\n");
  const struct {
    const char *files, *cause;
  } cases[] = {
      {"missing.epd out.epd", "Can't open missing.epd for reading\n"},
      {"in.epd in.epd", "The output file in.epd is the input file\n"},
      {"in.epd ./in.epd", "The output file ./in.epd is the input file\n"},
      {"in.epd nowhere/out.epd", "Can't open nowhere/out.epd for writing\n"},
      {"bad.epd out.epd", "A record of bad.epd could not be processed\n"},
  };
  // Leading arguments belong to the command string, so the file names can simply be appended.
  for (const char *command : {"epdpfdn", "epdpfdr", "epdpfop id", "epdenum 1", "epdbfix"}) {
    std::string input;
    // All five failures share one run, so each refusal must also leave the engine ready for the
    // next command.
    for (const auto &c : cases) input += std::string(command) + " " + c.files + "\n";
    const RUN run = RunVarkel(input + "quit\n", dir.path());
    // The command names are seven letters long, so this cuts "epdpfop id" to the "epdpfop" that
    // the fault line shows.
    const std::string name = std::string(command).substr(0, 7);
    for (const auto &c : cases)
      EXPECT_TRUE(Has(run, std::string(c.cause) + "EG fault: a problem occurred during " + name +
                               " processing\n"))
          << command << " " << c.files << "\n"
          << run.out;
    // Two cases name this file as output, once spelled ./in.epd, which a plain comparison of the
    // names would let through.
    EXPECT_EQ(dir.Read("in.epd"), std::string(kStartFields) + "\n");
  }
  const RUN run = RunVarkel("epdscor missing.epd\nepdpflc missing.epd\nquit\n", dir.path());
  EXPECT_EQ(Occurrences(run.out, "Can't open missing.epd for reading\nEG fault"), 2);
}
