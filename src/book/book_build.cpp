// The book builder needs the PGN reader, which is not in this build yet.
#include "book/bookup.h"
#include "interface/console.h"

void BookCreate(TREE *, int, char *[]) {
  Print(DISPLAY_ALL, "\"create\" is not available in this build\n");
}
