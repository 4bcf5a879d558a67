// The referee link's protocol loop: one EPD record a line over two named
// pipes that the referee creates, with a handler for each referee command.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "epd/epdstate.h"

const char *EPDFetchRefcomStr(siT refcom) { return refcomstrv[refcom]; }
const char *EPDFetchRefreqStr(siT refreq) { return refreqstrv[refreq]; }

siT EPDFetchRefcomIndex(const char *s) {
  for (siT i = 0; i < refcomL; i++)
    if (!strcmp(refcomstrv[i], s)) return i;
  return -1;
}

siT EPDExtractRefcomIndex(epdT *epdptr) {
  if (!epdptr) return -1;
  eopT *eopptr = EPDLocateEOPCode(epdptr, epdso_refcom);
  if (!eopptr || !eopptr->eop_headeov || !eopptr->eop_headeov->eov_str) return -1;
  return EPDFetchRefcomIndex(eopptr->eop_headeov->eov_str);
}

// ---- the pipes
struct EPDPipesT {
  FILE *out = nullptr, *in = nullptr;
};

// Opens the pipes without creating them: the output write-only, then the
// input read-only, so that the input ends when the referee's side closes.
// Each open waits for the referee to open the other end of that pipe.
static bool EPDOpenPipes(const std::string &out_name, const std::string &in_name, EPDPipesT *p) {
  // A missing input pipe fails at once, not after the wait on the output.
  if (access(in_name.c_str(), F_OK)) return false;
  const int out = open(out_name.c_str(), O_WRONLY);
  if (out < 0 || !(p->out = fdopen(out, "w"))) {
    if (out >= 0) close(out);
    return false;
  }
  const int in = open(in_name.c_str(), O_RDONLY);
  if (in >= 0 && !(p->in = fdopen(in, "r"))) close(in);
  return p->in != nullptr;
}

static void EPDClosePipes(EPDPipesT *p) {
  if (p->out) fclose(p->out);
  if (p->in) fclose(p->in);
}

// Writes a record as one line; false when the referee is gone.
static bool EPDSendRecord(FILE *fptr, epdT *epdptr) {
  char *text = EPDEncode(epdptr);
  const bool sent = fprintf(fptr, "%s\n", text) >= 0 && fflush(fptr) == 0;
  EPDMemoryFree(text);
  return sent;
}

// Reads one line of at most epdLineL - 1 characters; false at the end of
// the input, on a read error and for a longer line.
static bool EPDReceiveLine(FILE *fptr, char *line) {
  if (!fgets(line, epdLineL, fptr)) return false;
  const size_t length = strlen(line);
  return (length && line[length - 1] == '\n') || feof(fptr);
}

static bool EPDSignOn(FILE *fptr) {
  epdT *epdptr = EPDGetCurrentPosition();
  EPDAddOpSym(epdptr, epdso_refreq, EPDFetchRefreqStr(refreq_sign_on));
  const bool sent = EPDSendRecord(fptr, epdptr);
  EPDReleaseEPD(epdptr);
  return sent;
}

// One referee command: received, handled and answered; true when the run
// goes on.
static bool EPDServeCommand(refintptrT refintptr, const EPDPipesT &p, siT *flag) {
  char line[epdLineL];
  epdT *received = EPDReceiveLine(p.in, line) ? EPDDecode(line) : nullptr;
  const siT refcom = EPDExtractRefcomIndex(received);
  if (refcom < 0) {
    *flag = 0;
    if (received) EPDReleaseEPD(received);
    return false;
  }
  epdT *reply = refintptr(received, flag);
  EPDReleaseEPD(received);
  if (*flag && reply && !EPDSendRecord(p.out, reply)) *flag = 0;
  if (reply) EPDReleaseEPD(reply);
  return *flag && refcom != refcom_disconnect;
}

siT EPDComm(refintptrT refintptr, const char *pipebase) {
  siT flag = 1;
  EPDInitArray();
  const std::string out_name = std::string(pipebase) + ".pc0";
  const std::string in_name = std::string(pipebase) + ".pc1";
  // A referee that dies makes writes fail instead of ending the process.
  struct sigaction ignore = {}, saved;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  EPDPipesT pipes;
  if (!EPDOpenPipes(out_name, in_name, &pipes) || !EPDSignOn(pipes.out)) flag = 0;
  while (flag && EPDServeCommand(refintptr, pipes, &flag)) {
  }
  EPDClosePipes(&pipes);
  sigaction(SIGPIPE, &saved, nullptr);
  return flag;
}
