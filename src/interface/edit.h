// The position editor.
#pragma once

// Reads edit lines until "end" or "." and makes the edited board the game
// position (or falls back when it is not legal). Negative when the input
// ended while editing.
int Edit();
