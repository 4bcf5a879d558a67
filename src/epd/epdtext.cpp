// EPD record text: the opcode table, operations by opcode, the normal form,
// and the encoder and decoder of one-line EPD text.
#include <cstring>

#include "epd/epdstate.h"

// In ascending byte order, so index order is normal order.
const char *epdkit::epdsostrv[epdsoL] = {
    "acd",    "acn",    "acs",         "am",         "bm",         "c0",          "c1",   "c2",
    "c3",     "c4",     "c5",          "c6",         "c7",         "c8",          "c9",   "cc",
    "ce",     "dm",     "draw_accept", "draw_claim", "draw_offer", "draw_reject", "eco",  "fmvn",
    "hmvc",   "id",     "nic",         "noop",       "pm",         "ptp",         "pv",   "rc",
    "refcom", "refreq", "resign",      "sm",         "sv",         "tcgs",        "tcri", "tcsi",
    "ts",     "v0",     "v1",          "v2",         "v3",         "v4",          "v5",   "v6",
    "v7",     "v8",     "v9"};

// ---- packed boards
cpT EPDGetPackedCP(const nbvT *nbvptr, sqT sq) {
  // Two squares share a byte, the even one in the low half and the odd one in the high half:
  // square 5 sits in the high half of byte 2.
  byteT byte = nbvptr->nbv[sq >> 1];
  return (sq & 1) ? byte >> 4 : byte & 0x0F;
}

// Rewrites only the square's own half byte, so its neighbour's man is kept. The value must fit in
// four bits, since on an even square a larger one would spill into the odd neighbour.
void EPDPutPackedCP(nbvT *nbvptr, sqT sq, cpT cp) {
  byteT &byte = nbvptr->nbv[sq >> 1];
  byte = (sq & 1) ? (byte & 0x0F) | (cp << 4) : (byte & 0xF0) | cp;
}

// ---- operations by opcode
const char *EPDFetchOpsym(epdsoT epdso) { return epdsostrv[epdso]; }

eopT *EPDCreateEOPCode(epdsoT epdso) { return EPDCreateEOP(epdsostrv[epdso]); }

eopT *EPDLocateEOPCode(epdT *epdptr, epdsoT epdso) {
  return EPDLocateEOP(epdptr, epdsostrv[epdso]);
}

void EPDUnlinkEOP(epdT *epdptr, eopT *eopptr) {
  EPDUnlink(epdptr->epd_headeop, epdptr->epd_taileop, eopptr, &eopT::eop_prev, &eopT::eop_next);
}

// An absent opcode is not an error. Just the one operation the lookup finds is dropped, and it is
// unlinked before its release so that no neighbour is left pointing at it.
void EPDDropIfLocEOPCode(epdT *epdptr, epdsoT epdso) {
  eopT *eopptr = EPDLocateEOPCode(epdptr, epdso);
  if (!eopptr) return;
  EPDUnlinkEOP(epdptr, eopptr);
  EPDReleaseEOP(eopptr);
}

// Sets an operation with a single operand, replacing the one located under the same opcode. The
// drop must come before the append, or with no earlier entry the lookup would find and release the
// new operation itself.
static void EPDAddOp(epdT *epdptr, epdsoT epdso, eovT *eovptr) {
  eopT *eopptr = EPDCreateEOPCode(epdso);
  EPDAppendEOV(eopptr, eovptr);
  EPDDropIfLocEOPCode(epdptr, epdso);
  EPDAppendEOP(epdptr, eopptr);
}

void EPDAddOpInt(epdT *epdptr, epdsoT epdso, lliT val) {
  EPDAddOp(epdptr, epdso, EPDCreateEOVInt(val));
}

void EPDAddOpSym(epdT *epdptr, epdsoT epdso, const char *s) {
  EPDAddOp(epdptr, epdso, EPDCreateEOVSym(s));
}

// ---- normal form
// Operations and operands have the same list shape; sort them through these
// accessors so one stable bubble sort serves both.
template <typename Node>
struct EPDListLinks;
template <>
struct EPDListLinks<eopT> {
  static eopT *&Next(eopT *n) { return n->eop_next; }
  static eopT *&Prev(eopT *n) { return n->eop_prev; }
  static const char *Key(eopT *n) { return n->eop_opsym ? n->eop_opsym : ""; }
};
template <>
struct EPDListLinks<eovT> {
  static eovT *&Next(eovT *n) { return n->eov_next; }
  static eovT *&Prev(eovT *n) { return n->eov_prev; }
  // An operand without text sorts as an empty string, ahead of all others.
  static const char *Key(eovT *n) { return n->eov_str ? n->eov_str : ""; }
};

// Swaps node a with its successor b in the list.
template <typename Node>
static void EPDSwapWithNext(Node *&head, Node *&tail, Node *a) {
  using L = EPDListLinks<Node>;
  // Node a must have a successor, as b is dereferenced at once. All three neighbours are read
  // before any link is written, because the writes below overwrite the links they come from.
  Node *b = L::Next(a), *before = L::Prev(a), *after = L::Next(b);
  if (before)
    L::Next(before) = b;
  else
    head = b;
  if (after)
    L::Prev(after) = a;
  else
    tail = a;
  L::Prev(b) = before;
  L::Next(b) = a;
  L::Prev(a) = b;
  L::Next(a) = after;
}

// Bubble sort by relinking, so pointers to the nodes stay valid. Only a strictly greater key
// moves, which keeps equal keys in their old order and lets the loop end. An empty list passes
// straight through.
template <typename Node>
static void EPDStableSort(Node *&head, Node *&tail) {
  using L = EPDListLinks<Node>;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    Node *node = head;
    while (node && L::Next(node)) {
      if (strcmp(L::Key(node), L::Key(L::Next(node))) > 0) {
        // The node stays current after the swap and meets its next successor: c, a, b becomes a,
        // c, b and then a, b, c within one pass.
        EPDSwapWithNext(head, tail, node);
        swapped = true;
      } else {
        node = L::Next(node);
      }
    }
  }
}

// Operands are sorted for am and bm alone, where they form a set of moves. Elsewhere their order
// carries meaning, as in the move sequence of a pv, and is left as it stands.
void EPDNormalize(epdT *epdptr) {
  EPDStableSort(epdptr->epd_headeop, epdptr->epd_taileop);
  for (eopT *eopptr = epdptr->epd_headeop; eopptr; eopptr = eopptr->eop_next)
    if (!strcmp(eopptr->eop_opsym, "am") || !strcmp(eopptr->eop_opsym, "bm"))
      EPDStableSort(eopptr->eop_headeov, eopptr->eop_taileov);
}

// ---- encoding
static char EPDPieceLetter(cpT cp) {
  char letter = ascpv[cv_p_cpv[cp]][0];
  return cv_c_cpv[cp] == c_w ? letter : letter - 'A' + 'a';
}

// Walks from a8 to h1, rank 8 first, and collapses each run of vacant squares into one digit: a
// rank with just a white pawn on its e file gives 4P3. Each append returns the string to go on
// with, so its result must be carried along.
static char *EPDEncodePlacement(char *text, const nbvT *nbvptr) {
  for (int rank = 7; rank >= 0; rank--) {
    int vacant = 0;
    for (int file = 0; file < 8; file++) {
      cpT cp = EPDGetPackedCP(nbvptr, rank * 8 + file);
      // Codes above cp_bk are no men either and count as vacant, which also keeps them away from
      // the letter lookup.
      if (cp == cp_v0 || cp > cp_bk) {
        vacant++;
        continue;
      }
      if (vacant) text = EPDStringAppendChar(text, '0' + vacant);
      vacant = 0;
      text = EPDStringAppendChar(text, EPDPieceLetter(cp));
    }
    // Flushes the run that reaches the h file; a wholly vacant rank gives 8.
    if (vacant) text = EPDStringAppendChar(text, '0' + vacant);
    if (rank) text = EPDStringAppendChar(text, '/');
  }
  return text;
}

static char *EPDEncodeFields(char *text, cT actc, castT cast, sqT epsq) {
  // Checked before the colour is used as an index into asccv.
  if (actc != c_w && actc != c_b) EPDSwitchFault("EPDEncode");
  text = EPDStringAppendChar(text, ' ');
  text = EPDStringAppendStr(text, asccv[actc]);
  text = EPDStringAppendChar(text, ' ');
  if (!cast) text = EPDStringAppendChar(text, '-');
  if (cast & cf_wk) text = EPDStringAppendChar(text, 'K');
  if (cast & cf_wq) text = EPDStringAppendChar(text, 'Q');
  if (cast & cf_bk) text = EPDStringAppendChar(text, 'k');
  if (cast & cf_bq) text = EPDStringAppendChar(text, 'q');
  text = EPDStringAppendChar(text, ' ');
  // The no-square value must be handled before the split into file and rank. Square 20 gives file
  // 4 and rank 2, written e3.
  if (epsq == sq_nil) return EPDStringAppendChar(text, '-');
  text = EPDStringAppendStr(text, ascfv[epsq & 7]);
  return EPDStringAppendStr(text, ascrv[epsq >> 3]);
}

// Symbols are written bare and strings in quotes, matching the two forms EPDDecodeOperand reads. A
// null operand text is written as empty, and the closing semicolon appears even without operands.
static char *EPDEncodeOperation(char *text, const eopT *eopptr) {
  text = EPDStringAppendChar(text, ' ');
  text = EPDStringAppendStr(text, eopptr->eop_opsym);
  for (eovT *eovptr = eopptr->eop_headeov; eovptr; eovptr = eovptr->eov_next) {
    text = EPDStringAppendChar(text, ' ');
    const char *str = eovptr->eov_str ? eovptr->eov_str : "";
    switch (eovptr->eov_eob) {
      case eob_symbol: text = EPDStringAppendStr(text, str); break;
      case eob_string:
        text = EPDStringAppendChar(text, '"');
        text = EPDStringAppendStr(text, str);
        text = EPDStringAppendChar(text, '"');
        break;
      default: EPDSwitchFault("EPDEncode");
    }
  }
  return EPDStringAppendChar(text, ';');
}

// Sorts the caller's own record in place first, so records that differ just in the order of their
// operations give the same text. The returned string is separate from the record and passes to the
// caller.
char *EPDEncode(epdT *epdptr) {
  EPDNormalize(epdptr);
  char *text = EPDEncodePlacement(EPDStringGrab(""), &epdptr->epd_nbv);
  text = EPDEncodeFields(text, epdptr->epd_actc, epdptr->epd_cast, epdptr->epd_epsq);
  for (eopT *eopptr = epdptr->epd_headeop; eopptr; eopptr = eopptr->eop_next)
    text = EPDEncodeOperation(text, eopptr);
  return text;
}

// ---- decoding
static bool EPDIsBlank(char ch) {
  // The terminating zero is not a blank, so the loops that skip blanks stop at the end of the
  // text.
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

static const char *EPDSkipBlanks(const char *s) {
  while (EPDIsBlank(*s)) s++;
  return s;
}

// Reads the piece placement; returns the character after it, or NULL.
static const char *EPDDecodePlacement(const char *s, nbvT *nbvptr) {
  // Every rank must fill exactly eight files before its slash, and the text must end on the last
  // file of rank 1. Neighbouring digits are accepted if they fit: 44 fills a rank just as 8 does.
  int rank = 7, file = 0;
  for (; *s && !EPDIsBlank(*s); s++) {
    char ch = *s;
    if (ch == '/') {
      if (file != 8 || rank == 0) return nullptr;
      rank--;
      file = 0;
    } else if (ch >= '1' && ch <= '8') {
      if (file + (ch - '0') > 8) return nullptr;
      file += ch - '0';  // the record starts all vacant
    } else {
      pT piece = EPDEvaluatePiece(ch);
      if (piece < 0 || file == 8) return nullptr;
      cT color = (ch >= 'A' && ch <= 'Z') ? c_w : c_b;
      EPDPutPackedCP(nbvptr, rank * 8 + file, cv_cp_c_pv[color][piece]);
      file++;
    }
  }
  return (rank == 0 && file == 8) ? s : nullptr;
}

// Steps over a required blank run after a field; NULL when there is none.
static const char *EPDFieldEnd(const char *s) {
  return EPDIsBlank(*s) ? EPDSkipBlanks(s) : nullptr;
}

// Reads side to move, castling and en passant square, each after at least one blank. Only the form
// is checked; nothing is compared with the placement already read.
static const char *EPDDecodeFields(const char *s, epdT *epdptr) {
  if (!(s = EPDFieldEnd(s))) return nullptr;
  if (*s != 'w' && *s != 'W' && *s != 'b' && *s != 'B') return nullptr;
  epdptr->epd_actc = EPDEvaluateColor(*s++);
  if (!(s = EPDFieldEnd(s))) return nullptr;
  epdptr->epd_cast = 0;
  if (*s == '-') {
    s++;
  } else {
    static const char letters[4] = {'K', 'Q', 'k', 'q'};
    // Each letter is tried once, in the order KQkq, and 1 << i must agree with the matching cf_
    // flag. The text kq sets 4 and 8. For qk the k is left over, and the blank required next
    // rejects the field.
    for (int i = 0; i < 4; i++)
      if (*s == letters[i]) epdptr->epd_cast |= 1 << i, s++;
  }
  if (!(s = EPDFieldEnd(s))) return nullptr;
  if (*s == '-') {
    epdptr->epd_epsq = sq_nil;
    s++;
  } else {
    // The file test comes first, so s[1] is read only when s[0] is not the end of the text.
    if (!EPDCheckFile(s[0]) || !(s[1] >= '1' && s[1] <= '8')) return nullptr;
    epdptr->epd_epsq = EPDEvaluateRank(s[1]) * 8 + EPDEvaluateFile(s[0]);
    s += 2;
  }
  return (*s && !EPDIsBlank(*s)) ? nullptr : s;
}

static bool EPDIsOpcodeChar(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         ch == '_';
}

// Reads one operand; returns the character after it, or NULL.
static const char *EPDDecodeOperand(const char *s, eopT *eopptr) {
  // The operand belongs to this function until it is appended, so both early exits release it.
  // Running out of text is a failure for either form, since a semicolon must still follow.
  eovT *eovptr = EPDNewEOV();
  const char *start, *end;
  if (*s == '"') {
    // Quoted text runs to the next quote, with no escape character, and may hold blanks and
    // semicolons.
    start = ++s;
    while (*s && *s != '"') s++;
    if (!*s) return EPDReleaseEOV(eovptr), nullptr;
    end = s++;
    eovptr->eov_eob = eob_string;
  } else {
    start = s;
    while (*s && !EPDIsBlank(*s) && *s != ';') s++;
    if (!*s) return EPDReleaseEOV(eovptr), nullptr;
    end = s;
    eovptr->eov_eob = eob_symbol;
  }
  // One byte more than the text for the terminator: "a b" in quotes has length 3 and takes 4
  // bytes.
  eovptr->eov_str = (char *)EPDMemoryGrab(end - start + 1);
  memcpy(eovptr->eov_str, start, end - start);
  eovptr->eov_str[end - start] = 0;
  EPDAppendEOV(eopptr, eovptr);
  return s;
}

// Reads one operation and appends it; returns the character after it, or NULL.
static const char *EPDDecodeOperation(const char *s, epdT *epdptr) {
  // Any run of opcode characters is accepted without a look at the opcode table, so unknown
  // opcodes survive a decode and encode.
  if (!EPDIsOpcodeChar(*s)) return nullptr;
  const char *start = s;
  while (EPDIsOpcodeChar(*s)) s++;
  eopT *eopptr = EPDNewEOP();
  eopptr->eop_opsym = (char *)EPDMemoryGrab(s - start + 1);
  memcpy(eopptr->eop_opsym, start, s - start);
  eopptr->eop_opsym[s - start] = 0;
  s = EPDSkipBlanks(s);
  while (*s != ';') {
    // An operand starts here at a character that is neither blank nor semicolon, so each round
    // moves forward. On failure the operation is not yet in the record and has to be released on
    // its own.
    if (!*s || !(s = EPDDecodeOperand(s, eopptr))) return EPDReleaseEOP(eopptr), nullptr;
    s = EPDSkipBlanks(s);
  }
  EPDAppendEOP(epdptr, eopptr);
  return EPDSkipBlanks(s + 1);
}

// A null s marks failure from any stage and skips the later ones, after which the partly filled
// record is released. A position without operations is valid. On success the caller owns the
// record, already in normal form.
epdT *EPDDecode(const char *s) {
  epdT *epdptr = EPDNewEPD();
  s = EPDSkipBlanks(s);
  if (*s)
    s = EPDDecodePlacement(s, &epdptr->epd_nbv);
  else
    s = nullptr;
  if (s) s = EPDDecodeFields(s, epdptr);
  if (s) s = EPDSkipBlanks(s);
  while (s && *s) s = EPDDecodeOperation(s, epdptr);
  if (!s) {
    EPDReleaseEPD(epdptr);
    return nullptr;
  }
  EPDNormalize(epdptr);
  return epdptr;
}

// ---- bare positions
epdT *EPDSet(const rbT *rbptr, cT actc, castT cast, sqT epsq) {
  epdT *epdptr = EPDNewEPD();
  // The board is indexed by the same 0 to 63 squares as the packed form, so men are copied one for
  // one.
  for (sqT sq = 0; sq < 64; sq++) EPDPutPackedCP(&epdptr->epd_nbv, sq, rbptr->rbv[sq]);
  epdptr->epd_actc = actc;
  epdptr->epd_cast = cast;
  epdptr->epd_epsq = epsq;
  return epdptr;
}

// The record is only a carrier for the encoder; the text is allocated apart from it and outlives
// its release.
char *EPDGenBasic(const rbT *rbptr, cT actc, castT cast, sqT epsq) {
  epdT *epdptr = EPDSet(rbptr, actc, cast, epsq);
  char *text = EPDEncode(epdptr);
  EPDReleaseEPD(epdptr);
  return text;
}

// Reads the kit's global board and state, so it describes whatever position was last set there.
char *EPDGenBasicCurrent() {
  return EPDGenBasic(&EPDboard, ese.ese_actc, ese.ese_cast, ese.ese_epsq);
}
