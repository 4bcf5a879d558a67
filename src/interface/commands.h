// Handlers of the console command language, one per command name.
// Each reads the current line from args/nargs and returns a COMMAND_RESULT.
#pragma once

#include "chess.h"
#include "interface/console/console.h"

typedef int (*CommandHandler)(TREE *tree);

// True while the engine thinks or ponders: commands that change the game or
// its tables wait or stop the search then.
bool Searching();

// A whole-number argument (an optional sign, then digits only), set into value
// only when it lies in low .. high. A word that is no number, or a number out
// of the range, is refused with "ERROR, <what> must be >= <low> and <= <high>"
// and false; value is left as it was.
bool NumberArgument(const char *text, const char *what, long long low, long long high, int *value);
// The same for a decimal number, such as "2.5".
bool DecimalArgument(const char *text, const char *what, long long low, long long high,
                     double *value);

int CmdDot(TREE *tree);
int CmdAccepted(TREE *tree);
int CmdAdaptive(TREE *tree);
int CmdAlarm(TREE *tree);
int CmdAnalyze(TREE *tree);
int CmdAnnotate(TREE *tree);
int CmdAnnotateh(TREE *tree);
int CmdAnnotatet(TREE *tree);
int CmdAnsi(TREE *tree);
int CmdBatch(TREE *tree);
int CmdBeep(TREE *tree);
int CmdBench(TREE *tree);
int CmdBk(TREE *tree);
int CmdWhite(TREE *tree);
int CmdBlack(TREE *tree);
int CmdBogus(TREE *tree);
int CmdBookw(TREE *tree);
int CmdBook(TREE *tree);
int CmdBookCreate(TREE *tree);
int CmdChannel(TREE *tree);
int CmdCache(TREE *tree);
int CmdClock(TREE *tree);
int CmdComputer(TREE *tree);
int CmdDisplay(TREE *tree);
int CmdDepth(TREE *tree);
int CmdDraw(TREE *tree);
int CmdEasy(TREE *tree);
int CmdEcho(TREE *tree);
int CmdTitle(TREE *tree);
int CmdEdit(TREE *tree);
int CmdEgtb(TREE *tree);
int CmdEnd(TREE *tree);
int CmdQuit(TREE *tree);
int CmdEot(TREE *tree);
int CmdEvtest(TREE *tree);
int CmdExit(TREE *tree);
int CmdFlag(TREE *tree);
int CmdFlip(TREE *tree);
int CmdFlop(TREE *tree);
int CmdForce(TREE *tree);
int CmdGo(TREE *tree);
int CmdMove(TREE *tree);
int CmdHistory(TREE *tree);
int CmdHard(TREE *tree);
int CmdHash(TREE *tree);
int CmdHashp(TREE *tree);
int CmdHelp(TREE *tree);
int CmdHint(TREE *tree);
int CmdIcs(TREE *tree);
int CmdInput(TREE *tree);
int CmdInfo(TREE *tree);
int CmdKibitz(TREE *tree);
int CmdLearn(TREE *tree);
int CmdLevel(TREE *tree);
int CmdLinelength(TREE *tree);
int CmdList(TREE *tree);
int CmdLoad(TREE *tree);
int CmdLog(TREE *tree);
int CmdSmpgroup(TREE *tree);
int CmdSmpmin(TREE *tree);
int CmdSmpmt(TREE *tree);
int CmdMt(TREE *tree);
int CmdSmpnice(TREE *tree);
int CmdSmproot(TREE *tree);
int CmdMn(TREE *tree);
int CmdMode(TREE *tree);
int CmdName(TREE *tree);
int CmdNew(TREE *tree);
int CmdNoise(TREE *tree);
int CmdOperator(TREE *tree);
int CmdOtime(TREE *tree);
int CmdOutput(TREE *tree);
int CmdPersonality(TREE *tree);
int CmdLogpath(TREE *tree);
int CmdBookpath(TREE *tree);
int CmdTbpath(TREE *tree);
int CmdPerf(TREE *tree);
int CmdPerft(TREE *tree);
int CmdPgn(TREE *tree);
int CmdPing(TREE *tree);
int CmdPlayother(TREE *tree);
int CmdPonder(TREE *tree);
int CmdPost(TREE *tree);
int CmdNopost(TREE *tree);
int CmdProtover(TREE *tree);
int CmdRandom(TREE *tree);
int CmdRating(TREE *tree);
int CmdRemove(TREE *tree);
int CmdReset(TREE *tree);
int CmdRead(TREE *tree);
int CmdReada(TREE *tree);
int CmdRejected(TREE *tree);
int CmdResign(TREE *tree);
int CmdResult(TREE *tree);
int CmdSavegame(TREE *tree);
int CmdSavepos(TREE *tree);
int CmdScale(TREE *tree);
int CmdSearch(TREE *tree);
int CmdSettc(TREE *tree);
int CmdSetboard(TREE *tree);
int CmdBareFen(TREE *tree);
int CmdScore(TREE *tree);
int CmdSd(TREE *tree);
int CmdShow(TREE *tree);
int CmdSkill(TREE *tree);
int CmdSn(TREE *tree);
int CmdSpeech(TREE *tree);
int CmdSt(TREE *tree);
int CmdSurplus(TREE *tree);
int CmdSwindle(TREE *tree);
int CmdTags(TREE *tree);
int CmdTest(TREE *tree);
int CmdTime(TREE *tree);
int CmdTimebook(TREE *tree);
int CmdTimeleft(TREE *tree);
int CmdTrace(TREE *tree);
int CmdTt(TREE *tree);
int CmdUndo(TREE *tree);
int CmdUsage(TREE *tree);
int CmdVariant(TREE *tree);
int CmdWhisper(TREE *tree);
int CmdWild(TREE *tree);
int CmdXboard(TREE *tree);
int CmdWinboard(TREE *tree);
int CmdQuestion(TREE *tree);
