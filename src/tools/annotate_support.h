// The files an annotated document needs beside it to open as it comes: the
// board pictures of an HTML page, and for LaTeX two small packages that let
// Debian's chess12 typeset it with today's babel.
#pragma once

#include "tools/annotate.h"

// Writes what the run's output form needs beside its output file, only the
// files that are missing: nothing already there is replaced. A file that
// cannot be written is reported in one line; the annotation goes on.
void WriteDocumentSupport(const ANNOTATE_SETTINGS &run);
