// The book builder needs the PGN reader, which is not in this build yet.
#include "book/bookup.h"
#include "interface/console.h"

void BookCreate(TREE *, int, char *[]) {
  Print(4095, "\"create\" is not available in this build\n");
}
