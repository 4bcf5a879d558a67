// The fixed part of the descriptor table: table names in id order, their
// flags, the stored lengths known to the program and the index functions of
// each table's family.
#include "egtb/descriptors.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "egtb/index.h"

// Fills the shared descriptor table once, giving each record its name, flags, known lengths and
// two index functions. VInitDescriptors builds two lists, the names in id order from
// NamesInIdOrder and the index functions of the instantiated templates from AllInstances, and
// FillRecord joins them by comparing names. A table must therefore be spelt the same way in both,
// with the men of a side from the higher kind down. The order of the names decides the ids, so an
// insertion in the middle shifts all later ones.
CTbDesc rgtbdDesc[TB_TABLES];

namespace {

// Kind 1 is the pawn and kind 5 the queen. The space fills index 0, so that a kind can index the
// string directly.
constexpr const char *LETTERS = " pnbrq";  // by PIECE number

// clang-format off
// Ids 146 to 265, the tables of two men against two.
constexpr const char *TWO_AGAINST_TWO[] = {
  "knnknn", "kbnknn", "kbbknn", "kbbkbn", "kbbkbb", "krnknn", "krnkbb", "krbknn", "krbkbb",
  "krrknn", "krrkbn", "krrkbb", "krrkrn", "krrkrb", "krrkrr", "kqnknn", "kqnkbb", "kqnkrr",
  "kqbknn", "kqbkbb", "kqbkrr", "kqrknn", "kqrkbb", "kqrkrr", "kqqknn", "kqqkbn", "kqqkbb",
  "kqqkrn", "kqqkrb", "kqqkrr", "kqqkqn", "kqqkqb", "kqqkqr", "kqqkqq", "kbnkbn", "krnkrn",
  "krbkrb", "kqnkqn", "kqbkqb", "kqrkqr", "krnkbn", "krbkbn", "krbkrn", "kqnkbn", "kqnkrn",
  "kqnkrb", "kqbkbn", "kqbkrn", "kqbkrb", "kqbkqn", "kqrkbn", "kqrkrn", "kqrkrb", "kqrkqn",
  "kqrkqb", "kppkpp", "knpkpp", "knpknp", "knnkpp", "knnknp", "kbpkpp", "kbpknp", "kbpknn",
  "kbpkbp", "kbnkpp", "kbnknp", "kbnkbp", "kbbkpp", "kbbknp", "kbbkbp", "krpkpp", "krpknp",
  "krpknn", "krpkbp", "krpkbn", "krpkbb", "krpkrp", "krnkpp", "krnknp", "krnkbp", "krnkrp",
  "krbkpp", "krbknp", "krbkbp", "krbkrp", "krrkpp", "krrknp", "krrkbp", "krrkrp", "kqpkpp",
  "kqpknp", "kqpknn", "kqpkbp", "kqpkbn", "kqpkbb", "kqpkrp", "kqpkrn", "kqpkrb", "kqpkrr",
  "kqpkqp", "kqnkpp", "kqnknp", "kqnkbp", "kqnkrp", "kqnkqp", "kqbkpp", "kqbknp", "kqbkbp",
  "kqbkrp", "kqbkqp", "kqrkpp", "kqrknp", "kqrkbp", "kqrkrp", "kqrkqp", "kqqkpp", "kqqknp",
  "kqqkbp", "kqqkrp", "kqqkqp",
};
// White's three pieces of ids 266 to 329 and of ids 330 to 345.
constexpr const char *LIKE_TRIPLES[] = {
  "nnn", "bnn", "bbn", "bbb", "rnn", "rbb", "rrn", "rrb", "rrr", "qnn", "qbb", "qrr", "qqn",
  "qqb", "qqr", "qqq",
};
// Together with LIKE_TRIPLES these make up the 20 choices of three pieces without a pawn. Their
// order counts, as it sets the ids.
constexpr const char *MIXED_TRIPLES[] = {"rbn", "qbn", "qrn", "qrb"};

// Both sides have the same men in these tables. The bare "kk" is not listed; VInitDescriptors sets
// its flag itself.
constexpr const char *SYMMETRIC[] = {
  "knkn", "kbkb", "krkr", "kqkq", "knnknn", "kbbkbb", "krrkrr", "kqqkqq", "kbnkbn", "krnkrn",
  "krbkrb", "kqnkqn", "kqbkqb", "kqrkqr", "kppkpp", "knpknp", "kbpkbp", "krpkrp", "kqpkqp",
};
constexpr const char *SIXTEEN_BIT[] = {
  "krnknn", "krnkbb", "krbknn", "kqnkrr", "krnkbn", "kppkpp", "knpkpp", "knnkpp", "knnknp",
  "kbpkpp", "kbpknp", "kbpknn", "kbnkpp", "kbnknp", "kbbknp", "krpkpp", "krpknp", "krpknn",
  "krpkbp", "krpkbn", "krpkbb", "krnkpp", "krnknp", "krnkbp", "krbkpp", "krbknp", "krrkpp",
  "krrknp", "kqpkpp", "kqpkrb", "kqpkrr", "kqpkqp", "kqnkpp", "kqnkqp", "kqbkqp", "kqrkqp",
  "kpppkp", "knppkp", "kbppkp", "kbnpkp", "kbbpkp", "krppkp", "krnpkp", "krbpkp", "krrpkp",
  "kqppkp", "kqnpkp", "kqbpkp", "kbppkr", "kbnpkr", "kbbpkr", "kpppkq", "knppkq", "kbppkq",
  "kbnpkq", "kbbpkq", "krppkq", "krnpkq", "krbpkq", "krrpkq", "kqppkq", "kqnpkq", "kqbpkq",
  "kqrpkq",
};
// Names here are matched whole, so a misspelt entry would set no flag and raise no error.
constexpr const char *SPLIT[] = {
  "krnkbn", "krbkbn", "kqnkrn", "kqnkrb", "kqbkrn", "kqbkrb", "knpkpp", "knpknp", "knnknp",
  "kbpkpp", "kbpknp", "kbpknn", "kbpkbp", "kbnkpp", "kbnknp", "kbnkbp", "kbbknp", "kbbkbp",
  "krpkpp", "krpknp", "krpknn", "krpkbp", "krpkbn", "krpkbb", "krpkrp", "krnkpp", "krnknp",
  "krnkbp", "krnkrp", "krbkpp", "krbknp", "krbkbp", "krbkrp", "krrknp", "krrkbp", "krrkrp",
  "kqpkpp", "kqpknp", "kqpknn", "kqpkbp", "kqpkbn", "kqpkbb", "kqpkrp", "kqpkrn", "kqpkrb",
  "kqpkrr", "kqpkqp", "kqnkpp", "kqnknp", "kqnkbp", "kqnkrp", "kqnkqp", "kqbkpp", "kqbknp",
  "kqbkbp", "kqbkrp", "kqbkqp", "kqrkpp", "kqrknp", "kqrkbp", "kqrkrp", "kqrkqp", "kqqknp",
  "kqqkbp", "kqqkrp", "kqqkqp", "kqbnkq", "knppkp", "knnpkp", "kbppkp", "kbnpkp", "kbnnkp",
  "kbbpkp", "kbbnkp", "krppkp", "krnpkp", "krnnkp", "krbpkp", "krbnkp", "krbbkp", "krrpkp",
  "krrnkp", "krrbkp", "kqppkp", "kqnpkp", "kqnnkp", "kqbpkp", "kqbnkp", "kqbbkp", "kqrpkp",
  "kqrnkp", "kqrbkp", "kqrrkp", "kqqpkp", "kqqnkp", "kqqbkp", "kqqrkp", "knppkn", "knnpkn",
  "kbppkn", "kbnpkn", "kbbpkn", "krppkn", "krnpkn", "krbpkn", "krrpkn", "kqppkn", "kqnpkn",
  "kqbpkn", "kqrpkn", "kqqpkn", "knppkb", "knnpkb", "kbppkb", "kbnpkb", "kbbpkb", "krppkb",
  "krnpkb", "krbpkb", "krrpkb", "kqppkb", "kqnpkb", "kqbpkb", "kqrpkb", "kqqpkb", "knppkr",
  "knnpkr", "kbppkr", "kbnpkr", "kbbpkr", "krppkr", "krnpkr", "krbpkr", "krrpkr", "kqppkr",
  "kqnpkr", "kqbpkr", "kqrpkr", "kqqpkr", "knppkq", "knnpkq", "kbppkq", "kbnpkq", "kbbpkq",
  "krppkq", "krnpkq", "krbpkq", "krrpkq", "kqppkq", "kqnpkq", "kqbpkq", "kqrpkq", "kqqpkq",
};

// The stored lengths of both sides that the program knows: every three- and
// four-man table and a few larger ones.
struct StoredLengths {
  const char *name;
  INDEX side0, side1;
};
// FillRecord copies the two numbers to length[0] and length[1]. A table without an entry here gets
// no length from this file.
constexpr StoredLengths KNOWN_LENGTHS[] = {
  {"kpk", 81664, 84012}, {"knk", 26282, 28644}, {"kbk", 27243, 28644}, {"krk", 27030, 28644},
  {"kqk", 25629, 28644}, {"kpkp", 3863492, 3863492}, {"knkp", 4931904, 4981504},
  {"knkn", 1603202, 1603202}, {"kbkp", 5112000, 4981504}, {"kbkn", 1661823, 1603202},
  {"kbkb", 1661823, 1661823}, {"krkp", 5072736, 4981504}, {"krkn", 1649196, 1603202},
  {"krkb", 1649196, 1661823}, {"krkr", 1649196, 1649196}, {"kqkp", 4810080, 4981504},
  {"kqkn", 1563735, 1603202}, {"kqkb", 1563735, 1661823}, {"kqkr", 1563735, 1649196},
  {"kqkq", 1563735, 1563735}, {"kppk", 1806671, 1912372}, {"knpk", 4648581, 5124732},
  {"knnk", 735304, 873642}, {"kbpk", 4817128, 5124732}, {"kbnk", 1550620, 1747284},
  {"kbbk", 789885, 873642}, {"krpk", 4779530, 5124732}, {"krnk", 1538479, 1747284},
  {"krbk", 1594560, 1747284}, {"krrk", 777300, 873642}, {"kqpk", 4533490, 5124732},
  {"kqnk", 1459616, 1747284}, {"kqbk", 1512507, 1747284}, {"kqrk", 1500276, 1747284},
  {"kqqk", 698739, 873642}, {"kppkp", 84219361, 89391280}, {"knpkp", 219921779, 231758952},
  {"kbnpk", 274352939, 307483920}, {"kqqqk", 12479974, 17472840},
  {"krnknn", 2723107830, 2602976160}, {"krnkbn", 5446215660, 5489194800},
  {"kppkpp", 1917741812, 1917741812}, {"knpknp", 12972508017, 12972508017},
  {"kqpkqp", 12651597608, 12651597608}, {"kpppkp", 1196695343, 1348100424},
  {"kqqrkp", 7680886080, 8817262080}, {"kbnpkb", 16186823401, 18096480000},
  {"kqqpkq", 7297961576, 8514011520},
};
// clang-format on

struct TableFunctions {
  // The key FillRecord searches by; side[0] holds the IndCalcW function and side[1] the black one.
  std::string name;
  PfnCalcIndex side[2];
};

// Name({3, 2}, {4}) gives "kbnkr". The men are not sorted, so the caller must pass them in the
// order used by the name lists.
std::string Name(std::initializer_list<int> white, std::initializer_list<int> black) {
  std::string name = "k";
  for (int kind : white) name += LETTERS[kind];
  name += "k";
  for (int kind : black) name += LETTERS[kind];
  return name;
}

// Calls f with the constants 1 to n in turn. Each argument is an integral_constant, so its value
// is part of its type and can serve as a template argument inside f, which a plain loop variable
// could not.
template <int n, typename F>
void StaticFor(F f) {
  [&]<int... i>(std::integer_sequence<int, i...>) {
    (f(std::integral_constant<int, i + 1>{}), ...);
  }
  (std::make_integer_sequence<int, n>{});
}

// The black function defaults to the family's IndCalcB; a caller passes another only where a table
// needs it.
template <typename T>
void Add(std::vector<TableFunctions> &tables, std::string name, PfnCalcIndex black = T::IndCalcB) {
  tables.push_back({std::move(name), {T::IndCalcW, black}});
}

// Every family instance whose template arguments name a table: white's men
// from the higher kind down, white's side at least as strong in two against two.
std::vector<TableFunctions> AllInstances() {
  std::vector<TableFunctions> t;
  // Yields 440 entries: 5 with one man, 15 with one against one, 15 with two, 75 with two against
  // one, 35 with three, 120 with two against two and 175 with three against one.
  StaticFor<5>([&](auto x) {
    Add<T21<x>>(t, Name({x}, {}));
    StaticFor<5>([&](auto y) {
      // Must be if constexpr: a plain if would still instantiate the templates for the orders it
      // rejects.
      if constexpr (y <= x) {
        Add<T22<x, y>>(t, Name({x}, {y}));
        Add<T31<x, y>>(t, Name({x, y}, {}));
        StaticFor<5>([&](auto z) {
          // The single black man z may be of any kind, so no order between z and white's men is
          // asked for here.
          Add<T32<x, y, z>>(t, Name({x, y}, {z}));
          if constexpr (z <= y) Add<T41<x, y, z>>(t, Name({x, y, z}, {}));
          StaticFor<5>([&](auto w) {
            // Keeps one of two mirrored tables: "krnkbn" passes with x = 4 over z = 3, while
            // "kbnkrn" is left out. With equal first men the second ones decide.
            if constexpr (w <= z && (x > z || (x == z && y >= w))) {
              // True for five tables, such as "kqpkqp": the same men on both sides, a pawn among
              // them. They take IndCalcBF for black.
              if constexpr (x == z && y == w && y == 1)
                Add<T33<x, y, z, w>>(t, Name({x, y}, {z, w}), T33<x, y, z, w>::IndCalcBF);
              else
                Add<T33<x, y, z, w>>(t, Name({x, y}, {z, w}));
            }
            if constexpr (z <= y) Add<T42<x, y, z, w>>(t, Name({x, y, z}, {w}));
          });
        });
      }
    });
  });
  return t;
}

// Table names in id order.
std::vector<std::string> NamesInIdOrder() {
  // Id 0 has no index functions, since AllInstances makes no "kk".
  std::vector<std::string> names = {"kk"};
  std::vector<std::pair<int, int>> pairs;
  std::vector<std::string> triples;
  for (int x = 1; x <= 5; x++) names.push_back(Name({x}, {}));
  // Ids 6 to 20. The pairs are kept because three later groups follow the same order.
  for (int x = 1; x <= 5; x++)
    for (int y = 1; y <= x; y++) names.push_back(Name({x}, {y})), pairs.push_back({x, y});
  for (auto [x, y] : pairs) names.push_back(Name({x, y}, {}));
  // Ids 36 to 110, five for each pair. "kbnkr" uses pair 4 and z = 4, so its id is 36 + 5 * 4 + 3
  // = 59.
  for (auto [x, y] : pairs)
    for (int z = 1; z <= 5; z++) names.push_back(Name({x, y}, {z}));
  // Ids 111 to 145. The names are also saved, to be reused for the tables against a lone pawn.
  for (int x = 1; x <= 5; x++)
    for (int y = 1; y <= x; y++)
      for (int z = 1; z <= y; z++)
        names.push_back(Name({x, y, z}, {})), triples.push_back(names.back());
  for (const char *name : TWO_AGAINST_TWO) names.push_back(name);
  // The black man is the outer loop: "knnnkn" has id 266, and "knnnkb" comes 16 later at 282.
  for (const auto &list :
       {std::vector<const char *>(std::begin(LIKE_TRIPLES), std::end(LIKE_TRIPLES)),
        std::vector<const char *>(std::begin(MIXED_TRIPLES), std::end(MIXED_TRIPLES))})
    for (int w = 2; w <= 5; w++)
      for (const char *xyz : list) names.push_back(std::string("k") + xyz + "k" + LETTERS[w]);
  // Ids 346 to 380. The first four characters are white's king and men, so "kqqqk" becomes
  // "kqqqkp".
  for (const std::string &t : triples) names.push_back(t.substr(0, 4) + "kp");
  // Ids 381 to 440, the triples with a pawn against a piece. The pawn is the lowest kind, so
  // putting it last keeps the spelling of AllInstances.
  for (int w = 2; w <= 5; w++)
    for (auto [x, y] : pairs)
      names.push_back(std::string("k") + LETTERS[x] + LETTERS[y] + "pk" + LETTERS[w]);
  return names;
}

template <size_t n>
bool Listed(const char *const (&list)[n], const std::string &name) {
  for (const char *entry : list)
    if (name == entry) return true;
  return false;
}

void FillRecord(CTbDesc &d, int id, const std::string &name,
                const std::vector<TableFunctions> &instances) {
  d.id = id;
  // snprintf cuts a name that is too long and still ends it with a zero byte.
  snprintf(d.name, sizeof(d.name), "%s", name.c_str());
  // Assigns the flags as a whole, so anything set in them earlier is lost.
  d.flags = (Listed(SYMMETRIC, name) ? TB_SYMMETRIC : 0) |
            (Listed(SIXTEEN_BIT, name) ? TB_16BIT : 0) | (Listed(SPLIT, name) ? TB_SPLIT : 0);
  for (const StoredLengths &known : KNOWN_LENGTHS)
    if (name == known.name) d.length[0] = known.side0, d.length[1] = known.side1;
  // Without a matching instance, index_fn is left as it was.
  for (const TableFunctions &f : instances)
    if (f.name == name) d.index_fn[0] = f.side[0], d.index_fn[1] = f.side[1];
}

}  // namespace

void VInitDescriptors() {
  // A local static makes repeated calls harmless: the table is filled on the first call, and
  // threads calling at the same time wait until it is done.
  static const bool done = [] {
    const std::vector<TableFunctions> instances = AllInstances();
    const std::vector<std::string> names = NamesInIdOrder();
    // Bounded by both counts, so neither the array nor the name list is overrun if their sizes
    // differ.
    for (int id = 0; id < TB_TABLES && id < (int)names.size(); id++)
      FillRecord(rgtbdDesc[id], id, names[id], instances);
    // Has to follow the loop, since FillRecord would overwrite the flag.
    rgtbdDesc[0].flags = TB_SYMMETRIC;
    return true;
  }();
  (void)done;
}

// The number of pieces a side is divided into, each covering 2^31 bytes; a table that is not split
// has one.
int CExtents(int id, int side) {
  if (!FSplit(id)) return 1;
  const INDEX bytes = SideBytes(id, StoredSide(id, side));
  // For 16186823401 bytes the shift gives 7, so there are 8 extents. A size of 0 counts as unknown
  // and gives the maximum.
  return bytes ? (int)(bytes >> 31) + 1 : TB_MAX_EXTENTS;
}
