// The shared prologue and epilogue of every search of the game position.
#include "search/start.h"

#include "globals.h"
#include "search/hash.h"

namespace {

// Raises (1) or lowers (0) the global flag that stands for role.
void SetRoleFlag(SEARCH_ROLE role, int value) {
  switch (role) {
    case ROLE_THINKING: thinking = value; break;
    case ROLE_PONDERING: pondering = value; break;
    case ROLE_BOOKING: booking = value; break;
    case ROLE_PUZZLING: puzzling = value; break;
    case ROLE_NONE: break;
  }
}

}  // namespace

int SearchGamePosition(const SEARCH_REQUEST &request) {
  TREE *tree = block[0];
  SetRoleFlag(request.role, 1);
  if (request.kept_pv != PV_KEEP) last_pv.pathd = 0;
  if (request.kept_pv == PV_FORGET) last_pv.pathl = 0;
  if (request.root_is_game) tree->position[1] = tree->position[0];
  if (request.fresh_tables) InitializeHashTables();
  const int value = Iterate(request.wtm, request.type, request.root_list_done);
  SetRoleFlag(request.role, 0);
  return value;
}
