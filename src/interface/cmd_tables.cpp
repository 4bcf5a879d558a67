// The memory and tablebase commands: "hash", "hashp", "adaptive", "cache" and
// "egtb". Sizes are read in 64 bits; a size that does not fit is refused.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "egtb/cache.h"
#include "egtb/probe.h"
#include "eval/pawnhash.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "search/hash.h"
#include "search/output.h"

// The block handed to the tablebase code as its cache.
static void *EGTB_cache;

namespace {

constexpr uint64_t MIN_HASH_BYTES = 49152;       // 48K: 1024 buckets
constexpr uint64_t MIN_PAWN_HASH_BYTES = 16384;  // 16K: 512 entries
constexpr size_t PAWN_HASH_ENTRY_BYTES = 32;
constexpr size_t DEFAULT_EGTB_CACHE = 1048576;

// The unit factor of a size word: 1024 for "K" or "k", 1048576 for "M" or
// "m", both when both occur.
uint64_t UnitFactor(const char *word) {
  uint64_t factor = 1;
  if (strpbrk(word, "Kk")) factor *= 1024;
  if (strpbrk(word, "Mm")) factor *= 1048576;
  return factor;
}

// A size in bytes from a word such as "64M": its leading number times its
// unit factor. A word that does not begin with a number, a negative size or
// one that does not fit 64 bits is refused with a message (returns false).
bool ReadSize(const char *word, uint64_t *bytes) {
  errno = 0;
  char *end;
  const long long number = strtoll(word, &end, 10);
  if (end == word) {
    Print(DISPLAY_ALL, "ERROR.  size %s is not a number\n", word);
    return false;
  }
  const uint64_t factor = UnitFactor(word);
  if (errno == ERANGE || number < 0 || (uint64_t)number > UINT64_MAX / factor) {
    Print(DISPLAY_ALL, "ERROR.  size %s is out of range\n", word);
    return false;
  }
  *bytes = (uint64_t)number * factor;
  return true;
}

// The size of a table command, refused below the table's minimum.
bool ReadTableSize(const char *word, uint64_t minimum, const char *minimum_text, uint64_t *bytes) {
  if (!ReadSize(word, bytes)) return false;
  if (*bytes >= minimum) return true;
  Print(DISPLAY_ALL, "ERROR.  Minimum %s bytes.\n", minimum_text);
  return false;
}

// The nodes-per-second estimate of "adaptive", a decimal number with units
// of 1000 ("K") or 1000000 ("M"); refused when it does not fit an int.
bool ReadNodesPerSecond(const char *word, int *nps) {
  double value = atof(word);
  if (strpbrk(word, "Kk")) value *= 1000.0;
  if (strpbrk(word, "Mm")) value *= 1000000.0;
  if (!(value >= 0.0 && value <= 2147483647.0)) {
    Print(DISPLAY_ALL, "ERROR.  NPS %s is out of range\n", word);
    return false;
  }
  *nps = (int)value;
  return true;
}

void ShowHashSize() {
  Print(DISPLAY_GENERAL, "hash table memory = %s bytes.\n",
        PrintKM(hash_table_size * HASH_ENTRY_BYTES, 1));
}

void ShowPawnHashSize() {
  Print(DISPLAY_GENERAL, "pawn hash table memory = %s bytes.\n",
        PrintKM(pawn_hash_table_size * PAWN_HASH_ENTRY_BYTES, 1));
}

// Replaces the tablebase block cache by a new block of EGTB_cache_size bytes,
// or of the default size when that cannot be had, and hands it over. Only
// called while no search runs: the old block is freed first.
void ReplaceEGTBCache(const char *failure, int mask) {
  free(EGTB_cache);
  EGTB_cache = malloc(EGTB_cache_size ? EGTB_cache_size : 1);
  if (!EGTB_cache) {
    Print(mask, "%s", failure);
    EGTB_cache_size = DEFAULT_EGTB_CACHE;
    EGTB_cache = malloc(EGTB_cache_size);
    if (!EGTB_cache) EGTB_cache_size = 0;
  }
}

// Hands the cache block to the tablebase code. A block smaller than one
// entry (one record and one decoded block) holds nothing, so every probe
// would miss: say that probing is off.
void HandCacheOver() {
  if (!FTbSetCacheSize(EGTB_cache, EGTB_cache_size))
    Print(DISPLAY_ALL, "EGTB cache smaller than %d bytes (one entry): tablebase probing is off\n",
          (int)TB_ENTRY_COST);
}

// The first "egtb": registers the tables found on tb_path and, when there are
// any, gives the tablebase code its block cache.
void SetUpTablebases() {
  Print(DISPLAY_GENERAL, "EGTB access enabled\n");
  Print(DISPLAY_GENERAL, "using tbpath=%s\n", tb_path);
  EGTBlimit = IInitializeTb(tb_path);
  Print(DISPLAY_GENERAL, "%d piece tablebase files found\n", EGTBlimit);
  if (cbEGTBCompBytes)
    Print(DISPLAY_GENERAL, "%dkb of RAM used for TB indices and decompression tables\n",
          (cbEGTBCompBytes + 1023) / 1024);
  if (!EGTBlimit) return;
  if (!EGTB_cache) ReplaceEGTBCache("ERROR  EGTB cache malloc failed\n", DISPLAY_GENERAL);
  HandCacheOver();
  EGTB_setup = 1;
}

}  // namespace

int CmdHash(TREE *) {
  uint64_t bytes;
  if (nargs > 1) {
    if (!ReadTableSize(args[1], MIN_HASH_BYTES, "hash table size is 48K", &bytes))
      return COMMAND_DONE;
    ResizeHashTable(bytes);
  }
  ShowHashSize();
  return COMMAND_DONE;
}

int CmdHashp(TREE *) {
  uint64_t bytes;
  if (nargs > 1) {
    if (!ReadTableSize(args[1], MIN_PAWN_HASH_BYTES, "pawn hash table size is 16K", &bytes))
      return COMMAND_DONE;
    if (!AllocatePawnHashTable(bytes / PAWN_HASH_ENTRY_BYTES))
      Print(DISPLAY_GENERAL, "malloc() failed, not enough memory.\n");
  }
  ShowPawnHashSize();
  return COMMAND_DONE;
}

int CmdAdaptive(TREE *) {
  if (nargs != 6) {
    printf("usage:  adaptive NPS min max\n");
    return COMMAND_DONE;
  }
  int nps;
  uint64_t sizes[4];
  if (!ReadNodesPerSecond(args[1], &nps)) return COMMAND_DONE;
  for (int i = 0; i < 4; i++) {
    if (!ReadSize(args[i + 2], &sizes[i])) return COMMAND_DONE;
    if (sizes[i] > (uint64_t)INT64_MAX) {
      Print(DISPLAY_ALL, "ERROR.  size %s is out of range\n", args[i + 2]);
      return COMMAND_DONE;
    }
  }
  adaptive_hash = nps;
  adaptive_hash_min = (int64_t)sizes[0];
  adaptive_hash_max = (int64_t)sizes[1];
  adaptive_hashp_min = (int64_t)sizes[2];
  adaptive_hashp_max = (int64_t)sizes[3];
  Print(DISPLAY_GENERAL, "adaptive estimated NPS =  %s\n", PrintKM(adaptive_hash, 0));
  Print(DISPLAY_GENERAL, "adaptive minimum hsize =  %s\n", PrintKM(adaptive_hash_min, 1));
  Print(DISPLAY_GENERAL, "adaptive maximum hsize =  %s\n", PrintKM(adaptive_hash_max, 1));
  Print(DISPLAY_GENERAL, "adaptive minimum psize =  %s\n", PrintKM(adaptive_hashp_min, 1));
  Print(DISPLAY_GENERAL, "adaptive maximum psize =  %s\n", PrintKM(adaptive_hashp_max, 1));
  return COMMAND_DONE;
}

// The block cache is handed to the tablebase code, which a running search
// probes: the command is busy while one runs.
int CmdCache(TREE *) {
  if (nargs > 1) {
    uint64_t bytes;
    if (!ReadSize(args[1], &bytes)) return COMMAND_DONE;
    if (bytes > SIZE_MAX / 2) {
      Print(DISPLAY_ALL, "ERROR.  size %s is out of range\n", args[1]);
      return COMMAND_DONE;
    }
    EGTB_cache_size = (size_t)bytes;
    ReplaceEGTBCache("ERROR:  unable to malloc specified cache size, using default\n", DISPLAY_ALL);
    Print(DISPLAY_GENERAL, "EGTB cache memory = %s bytes.\n", PrintKM(EGTB_cache_size, 1));
    HandCacheOver();
    return COMMAND_DONE;
  }
  Print(DISPLAY_GENERAL, "EGTB cache memory = %s bytes.\n", PrintKM(EGTB_cache_size, 1));
  return COMMAND_DONE;
}

// Setting up the tablebases rebuilds the registry and the cache, and the
// tablebase line searches the main tree: both wait for the search to end.
// Only a new men limit may change during a search.
int CmdEgtb(TREE *tree) {
  if (!EGTB_setup) {
    if (Searching()) return COMMAND_BUSY;
    SetUpTablebases();
    return COMMAND_DONE;
  }
  if (nargs == 1) {
    if (Searching()) return COMMAND_BUSY;
    EGTBPV(tree, wtm);
  } else if (nargs == 2) {
    int n;
    if (NumberArgument(args[1], "egtb", 0, INT_MAX, &n)) EGTBlimit = n > 4 ? 5 : n;
  }
  return COMMAND_DONE;
}
