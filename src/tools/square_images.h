// The square pictures that annotated HTML pages show on their boards: a light
// or dark square, empty or holding one of the twelve men, drawn by the engine
// itself (silhouettes of its own) and written as GIF files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SQUARE_IMAGE_SIZE = 40;  // pixels a side
// The folder beside the page that holds the pictures, as the page names it.
constexpr const char *SQUARE_IMAGE_FOLDER = "bitmaps";

// The file name of a square's picture: the square's colour letter ("w" light,
// "b" dark), the man's code ("sq" none, "wk" ... "wp", "bk" ... "bp") and
// ".gif". code is a board code, -6 (black king) to 6 (white king).
std::string SquareImageName(bool light, int code);

// The GIF file of that picture.
std::vector<uint8_t> SquareImage(bool light, int code);
