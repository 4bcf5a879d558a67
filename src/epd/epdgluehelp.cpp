// The glue's command names, their one-line help, and the detailed help pages.
#include <unistd.h>

#include <cstring>

#include "epd/epdglue.h"

// A name's position is the command's index, shared by eghandlerv, eghelpstrv, egheadingv and
// egparagraphv. A command added or moved here must be added or moved at the same place in all
// four, or a name would run one handler and show the help of another. The compiler rejects too
// many entries but not too few: the missing ones become NULL at the end. A lost comma is just as
// quiet, since neighbouring string literals join into one and each later entry moves up a slot.
// The order here is also the order in which epdhelp lists the commands.
const char *egcommstrv[egcommL] = {"epdapgn", "epdbfix", "epdcert", "epdcics", "epdcomm", "epddpgn",
                                   "epddsml", "epddstr", "epddtpv", "epdenum", "epdhelp", "epdlink",
                                   "epdlpgn", "epdlrec", "epdmore", "epdnoop", "epdpfdn", "epdpfdr",
                                   "epdpfga", "epdpflc", "epdpfop", "epdscor", "epdshow", "epdspgn",
                                   "epdstpv", "epdtest"};

// EGHelpPage puts the command name and a colon in front of these texts and a newline after them,
// so they contain neither. The words in angle brackets stand in the order in which the handler
// fetches its tokens: for epdenum, depth is token 1, file1 token 2 and file2 token 3. When a
// handler's parameters change, its line here, its paragraph in egparagraphv and its word count
// must change together.
static const char *eghelpstrv[egcommL] = {"Append PGN game to <file>",
                                          "Fix <file1> data for Bookup input <file2>",
                                          "Display certain score for the current position",
                                          "Slave to ICS at <hostname> and <portnumber>",
                                          "Slave to Pairon using <pipefile-basename>",
                                          "Display game using PGN",
                                          "Display SAN move list",
                                          "Display PGN Seven Tag Roster",
                                          "Display PGN tag pair <tag-name> value",
                                          "Enumerate to <depth> from <file1> to <file2>",
                                          "Display EPD glue command descriptions",
                                          "Slave to Kestrin at <hostname> and <portnumber>",
                                          "Load PGN game from <file>",
                                          "Load EPD record from <file> <line-number>",
                                          "Display more help for <command>",
                                          "No operation",
                                          "Normalize EPD data from <file1> to <file2>",
                                          "Repair EPD data from <file1> to <file2>",
                                          "Analyze EPD data from <file1> to <file2>",
                                          "Locate mating cooks in result <file>",
                                          "Purge EPD <opcode> from <file1> to <file2>",
                                          "Score benchmark EPD results from <file>",
                                          "Show EPD four fields for the current position",
                                          "Save PGN game to <file>",
                                          "Set PGN tag pair <tag-name> to <value>",
                                          "EPD glue developer testing"};

// Unlike the one-line texts, each heading carries the command name itself, because EGProcessMORE
// prints it with nothing in front. The name is thus spelled out a second time, and renaming a
// command in egcommstrv does not change it here.
static const char *const egheadingv[egcommL] = {
    "epdapgn: Append the game to a PGN file",
    "epdbfix: Fix an EPD file for import into Bookup",
    "epdcert: Try to display a certain evaluation",
    "epdcics: Slave to an Internet Chess Server",
    "epdcomm: Slave to the Pairon referee program",
    "epddpgn: Display the game using PGN",
    "epddsml: Display SAN move list",
    "epddstr: Display the PGN Seven Tag Roster",
    "epddtpv: Display a PGN tag pair value",
    "epdenum: Enumerate positions in an EPD file",
    "epdhelp: Display available epdglue commands",
    "epdlink: Slave to the Kestrin moderator program",
    "epdlpgn: Load the game from a PGN file",
    "epdlrec: Load a selected EPD record from a file",
    "epdmore: Display detailed help for a given command",
    "epdnoop: No operation",
    "epdpfdn:  Process file: data normalization",
    "epdpfdr:  Process file: data repair",
    "epdpfga:  Process file: general analysis",
    "epdpflc:  Process file: locate cooks",
    "epdpfop:  Process file: operation purge",
    "epdscor:  Score EPD analysis file",
    "epdshow:  Show EPD four fields for the current position",
    "epdspgn: Save the game to a PGN file",
    "epdstpv: Set a PGN tag pair value",
    "epdtest:  Developer testing"};

// Each paragraph is a run of lines, each ended by a newline.
static const char *const egparagraphv[egcommL] = {
    "This command appends the current game to a file using\n"
    "Portable Game Notation (PGN).  It takes one parameter,\n"
    "the name of the file.\n",
    "This command takes two parameters, both EPD file names.\n"
    "The second file is made from the first, an EPD file with\n"
    "analysis data, by removing all operations except ce and pv.\n"
    "The result can then be imported into the Bookup program.\n",
    "This command takes no parameters.  The current position is\n"
    "checked for legality and, when legal, an absolutely certain\n"
    "evaluation is attempted.  Such evaluations exist for\n"
    "checkmates, stalemates, draws by insufficient material and\n"
    "mate-in-one positions and, with few men on the board, by a\n"
    "single look-up in an external file chosen by the side to\n"
    "move and the distribution of pieces.  These files are called\n"
    "tablebases and are expected in the TB subdirectory of the\n"
    "current working directory.\n",
    "This command slaves the host program to an Internet Chess\n"
    "Server (ICS), which it follows until the server ends slave\n"
    "mode or the user interrupts.  It takes two parameters: the\n"
    "machine running the server and its port number.\n",
    "This command slaves the host program to the simple referee\n"
    "program Pairon, which must be started first.  The program\n"
    "stays slaved until Pairon tells it to stop or the user\n"
    "interrupts.  It serves automatic play between two host\n"
    "programs on one Unix system over named pipes (special files\n"
    "that support FIFO operation).  It takes one parameter, a\n"
    "base name: the host output pipe adds \".pc0\" to it and the\n"
    "host input pipe \".pc1\".  Pairon creates and later removes\n"
    "both.  Pairon itself takes three parameters: the base names\n"
    "given to the first and to the second host program and the\n"
    "number of games to play.\n",
    "This command displays the current game using Portable Game\n"
    "Notation (PGN).  It takes no parameters.\n",
    "This command displays the ASCII-sorted list of the available\n"
    "moves in SAN and their count.  It takes no parameters.\n",
    "This command displays the current values of the seven tags\n"
    "of the PGN Seven Tag Roster (Event, Site, Date, Round, White,\n"
    "Black and Result).  It takes no parameters.\n",
    "This command displays the current value of the named tag,\n"
    "one of the seven tags of the PGN Seven Tag Roster.  It takes\n"
    "one parameter, the tag name.\n",
    "This command takes three parameters: a non-negative ply depth\n"
    "limit, an input EPD file of positions to enumerate to that\n"
    "depth, and the result EPD file with the enumeration data in\n"
    "the acd, acn and acs operations.  The grand total of all\n"
    "enumerations is printed on standard output.\n",
    "This command takes no parameters.  It lists every glue\n"
    "command with a one-line description; epdmore describes one\n"
    "command in detail.\n",
    "This command slaves the host program to the Kestrin\n"
    "tournament referee program.  It takes two parameters: the\n"
    "machine running Kestrin and the port number it uses there.\n"
    "Kestrin must be started first.  It supervises and mediates\n"
    "a whole tournament among any number of chess programs and\n"
    "supplies them with everything they need.\n",
    "This command loads a single game from a PGN file (only the\n"
    "first game of a file with several).  It takes one parameter,\n"
    "the file name.\n",
    "This command loads an EPD record from a file and makes it the\n"
    "current position of the host program.  It takes two\n"
    "parameters, the file and the record number.  It is meant for\n"
    "selecting and loading the Nth record of a benchmark file.\n",
    "This command takes one parameter, the name of a glue\n"
    "command, and displays a brief paragraph of help for it.\n",
    "This command performs no operation.  It is provided for\n"
    "development.\n",
    "This command takes two parameters, an input EPD file and the\n"
    "output EPD file produced by normalising it.  Normalisation\n"
    "gives each record a canonical external representation.\n",
    "This command takes two parameters, an input EPD file and the\n"
    "output EPD file produced by repairing it.  Repair maps all\n"
    "move data into SAN and affects the am, bm, pm, pv, sm and sv\n"
    "operations.\n",
    "This command takes two parameters, an input EPD file and the\n"
    "output EPD file produced by a general analysis of each\n"
    "position.  The analysis is given in the acd, acn, acs, ce\n"
    "and pv operations.\n",
    "This command scans an EPD file and reports checkmating\n"
    "cooks.  It takes one parameter, the file.  For every record\n"
    "whose centipawn evaluation shows a forced mate, the move\n"
    "resulting from the search is looked up among the bm moves;\n"
    "a record whose move is not there is reported as a cook.\n",
    "This command takes three parameters: the operation mnemonic\n"
    "to purge, the input EPD file, and the output EPD file.\n",
    "This command takes one parameter, an EPD file of analysis\n"
    "results.  It is scanned and a brief statistical report is\n"
    "displayed.\n",
    "This command takes no parameters.  It displays the four EPD\n"
    "data fields of the current position.\n",
    "This command saves the current game to a file using PGN,\n"
    "overwriting any previous copy.  It takes one parameter, the\n"
    "file name.\n",
    "This command sets the value of the named tag, one of the\n"
    "seven tags of the PGN Seven Tag Roster.  It takes two\n"
    "parameters, the tag name and the value.  Underscores in the\n"
    "value become blanks, so that values can hold spaces.\n",
    "This command takes no parameters.  It is used for developer\n"
    "testing.\n"};

// Waits for the user to press return, but only at an interactive terminal:
// piped input holds the engine's next commands, which must not be eaten.
static void EGWaitForReturn() {
  if (!isatty(STDIN_FILENO)) return;
  // The prompt may still sit in the output buffer, and the read below blocks, so it is pushed out
  // first; otherwise the user could face a silent wait.
  fflush(stdout);
  char ch = 0;
  // One byte is read at a time, so nothing after the newline is taken from the input. Characters
  // typed before it are dropped. At end of input or on an error read returns something other than
  // 1 and the loop ends, so a closed terminal cannot hang the command; ch is compared only after a
  // successful read.
  while (read(STDIN_FILENO, &ch, 1) == 1 && ch != '\n') {
  }
}

// Prints the commands from first up to but not including last, under a title that is repeated on
// each page. The caller must keep last within egcommL, as both tables are indexed without a check.
static void EGHelpPage(int first, int last) {
  EGPL("Available EPD glue command list");
  EGPL("-------------------------------");
  for (int i = first; i < last; i++) EGPrintf("%s: %s\n", egcommstrv[i], eghelpstrv[i]);
}

// Shows the list in pages of ten with a pause between them. The 26 names make three pages: indexes
// 0 to 9, 10 to 19 and 20 to 25.
int EGProcessHELP() {
  if (!EGCheckWordCount(0)) return 0;
  constexpr int page = 10;
  for (int first = 0; first < egcommL; first += page) {
    // The prompt comes before each page but the first, so there is no pause ahead of the list and
    // none after its end.
    if (first) {
      EGPL("");
      EGPL("Press <return> for more command help");
      // With piped input this returns at once, and the pages follow one another with the prompt
      // line still printed between them.
      EGWaitForReturn();
      EGPL("");
    }
    // The last page may be short, so its end is cut to the table size: with 26 commands, first 20
    // would give 30, and 26 is passed instead.
    EGHelpPage(first, first + page < egcommL ? first + page : egcommL);
  }
  return 1;
}

// Finds the command by a linear search over egcommstrv and uses the index found for its heading
// and paragraph. The search does not depend on the names being sorted.
int EGProcessMORE() {
  if (!EGCheckWordCount(1)) return 0;
  const char *name = EPDTokenFetch(1);
  for (int i = 0; i < egcommL; i++) {
    // The whole name must match, in the same case and with its prefix: "epdnoop" is found at index
    // 15, while "noop" or "EPDNOOP" runs through the table and ends at the message below.
    if (strcmp(egcommstrv[i], name)) continue;
    EGPL(egheadingv[i]);
    EGPL("");
    // The paragraph already ends in a newline, so it is printed as it is, where EGPL would add an
    // empty line. Passing it through "%s" also lets a paragraph contain a percent sign.
    EGPrintf("%s", egparagraphv[i]);
    return 1;
  }
  // Reached only when no name matched. The word is echoed so that a typing error can be seen, and
  // the 0 marks the command as failed.
  EGPrintf("Unknown command: %s\n", name);
  return 0;
}
