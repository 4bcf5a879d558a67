// Square pictures: each man is a 20 x 20 mask drawn at twice its size, its
// body in the man's colour, inner lines in the other colour, a one-pixel
// outline around it, on a light or dark square.
#include "tools/square_images.h"

#include <cstdlib>
#include <string_view>

#include "board/tables.h"
#include "tools/gif_image.h"

namespace {

// Turns small text masks into GIF pictures of board squares. SquareImage asks PixelColor for each
// pixel's palette index, PixelColor looks the pixel up in the man's mask through MaskAt and
// OnOutline, and EncodeGif packs the result. SquareImageName builds the matching file name from
// the same two arguments. The masks and the palette are constants, so a picture depends on nothing
// but the square's shade and the board code.
constexpr int MASK_SIZE = 20;
constexpr int SCALE = SQUARE_IMAGE_SIZE / MASK_SIZE;
// The division drops a remainder: a picture size of 50 would give scale 2 and masks covering only
// 40 pixels, so such a size must not compile.
static_assert(SCALE * MASK_SIZE == SQUARE_IMAGE_SIZE);

// Masks by kind (pawn 1 to king 6): 'o' body, '+' an inner line, '.' the square.
using MASK = std::string_view[MASK_SIZE];
// clang-format off
constexpr MASK kPawn = {
    "....................",
    "....................",
    "....................",
    "........oooo........",
    ".......oooooo.......",
    ".......oooooo.......",
    "........oooo........",
    ".......oooooo.......",
    "........oooo........",
    "........oooo........",
    ".......oooooo.......",
    "......oooooooo......",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    "....++++++++++++....",
    "....oooooooooooo....",
    "....oooooooooooo....",
    "....................",
    "....................",
    "....................",
};
// The lone '+' is the eye, two by two pixels once drawn. White and black men share a mask, so the
// knight faces left in both colours.
constexpr MASK kKnight = {
    "....................",
    ".........o.o........",
    "........oooooo......",
    ".......oooooooo.....",
    "......oo+oooooooo...",
    ".....ooooooooooooo..",
    "....oooooooooooooo..",
    "...ooooooooooooooo..",
    "..oooooooooooooooo..",
    "..ooooo..ooooooooo..",
    "...ooo...ooooooooo..",
    ".........ooooooooo..",
    "........oooooooooo..",
    ".......ooooooooooo..",
    "....++++++++++++....",
    "...oooooooooooooo...",
    "...oooooooooooooo...",
    "....................",
    "....................",
    "....................",
};
// The three '+' cells step down diagonally and touch only at their corners, which draws the slit
// in the head.
constexpr MASK kBishop = {
    "....................",
    ".........oo.........",
    "........oooo........",
    ".........oo.........",
    "........oooo........",
    ".......oooooo.......",
    "......ooo+oooo......",
    "......oooo+ooo......",
    "......ooooo+oo......",
    "......oooooooo......",
    ".......oooooo.......",
    "........oooo........",
    ".......++++++.......",
    "........oooo........",
    ".....oooooooooo.....",
    "...oooooooooooooo...",
    "...oooooooooooooo...",
    "....................",
    "....................",
    "....................",
};
// The gaps in the top are two cells, or four pixels, wide: the outline takes one pixel on either
// side and two pixels of the square still show.
constexpr MASK kRook = {
    "....................",
    "....................",
    "...ooo..oooo..ooo...",
    "...ooo..oooo..ooo...",
    "...oooooooooooooo...",
    "...++++++++++++++...",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    "....++++++++++++....",
    "...oooooooooooooo...",
    "...oooooooooooooo...",
    "...oooooooooooooo...",
    "....................",
    "....................",
    "....................",
};
// Where points stand one cell apart, the gap is two pixels wide and both are outline, so it turns
// solid black.
constexpr MASK kQueen = {
    "....................",
    ".oo..oo..oo..oo..oo.",
    ".oo..oo..oo..oo..oo.",
    "..o...o..oo..o...o..",
    "..oo..oo.oo.oo..oo..",
    "..ooo.oooooooo.ooo..",
    "...oooooooooooooo...",
    "...oooooooooooooo...",
    "....oooooooooooo....",
    "....++++++++++++....",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    ".....oooooooooo.....",
    "....oooooooooooo....",
    "....++++++++++++....",
    "...oooooooooooooo...",
    "...oooooooooooooo...",
    "....................",
    "....................",
    "....................",
};
constexpr MASK kKing = {
    "....................",
    ".........oo.........",
    ".......oooooo.......",
    ".........oo.........",
    "........oooo........",
    "..oooo..oooo..oooo..",
    ".oooooo.oooo.oooooo.",
    ".oooooooo++oooooooo.",
    ".oooooooooooooooooo.",
    ".oooooooooooooooooo.",
    "..oooooooooooooooo..",
    "...oooooooooooooo...",
    "....oooooooooooo....",
    "....++++++++++++....",
    "....oooooooooooo....",
    "...oooooooooooooo...",
    "...oooooooooooooo...",
    "....................",
    "....................",
    "....................",
};
// clang-format on
constexpr const MASK *kMasks[7] = {nullptr, &kPawn, &kKnight, &kBishop, &kRook, &kQueen, &kKing};

// A row left out at the end of a mask would be an empty string_view, so the length test catches
// missing rows as well as short or long ones.
constexpr bool MasksAreSquare() {
  for (int kind = pawn; kind <= king; kind++)
    for (std::string_view row : *kMasks[kind])
      if (row.size() != MASK_SIZE) return false;
  return true;
}
// MaskAt indexes rows without a bounds check and relies on this.
static_assert(MasksAreSquare(), "every mask row has MASK_SIZE cells");

// The values are indexes into kPalette, so both must keep the same order.
enum COLOR_INDEX : uint8_t { LIGHT_SQUARE, DARK_SQUARE, WHITE_MAN, BLACK_MAN };
constexpr GIF_PALETTE kPalette = {
    {{0xf0, 0xd9, 0xb5}, {0xb5, 0x88, 0x63}, {0xff, 0xff, 0xff}, {0x00, 0x00, 0x00}}};

// The mask cell under pixel (x, y), '.' outside the picture.
char MaskAt(const MASK &mask, int x, int y) {
  // OnOutline probes one pixel past each edge, which would otherwise index outside the mask.
  if (x < 0 || y < 0 || x >= SQUARE_IMAGE_SIZE || y >= SQUARE_IMAGE_SIZE) return '.';
  // Each cell covers SCALE x SCALE pixels: pixel (17, 6) reads row 3, column 8.
  return mask[y / SCALE][x / SCALE];
}

// A pixel beside the man's body (four-neighbour) that is not on it.
bool OnOutline(const MASK &mask, int x, int y) {
  // Works on pixels rather than cells, which keeps the outline one pixel thin. In the pawn's row y
  // = 6 the body starts at x = 16, so x = 15 is outline and x = 14 stays square.
  return MaskAt(mask, x, y) == '.' &&
         (MaskAt(mask, x - 1, y) != '.' || MaskAt(mask, x + 1, y) != '.' ||
          MaskAt(mask, x, y - 1) != '.' || MaskAt(mask, x, y + 1) != '.');
}

uint8_t PixelColor(bool light, int code, int x, int y) {
  const uint8_t square = light ? LIGHT_SQUARE : DARK_SQUARE;
  // Must come before the mask lookup, since kMasks[0] is null.
  if (code == 0) return square;
  const MASK &mask = *kMasks[std::abs(code)];
  const uint8_t body = code > 0 ? WHITE_MAN : BLACK_MAN;
  const uint8_t line = code > 0 ? BLACK_MAN : WHITE_MAN;
  switch (MaskAt(mask, x, y)) {
    case 'o': return body;
    case '+': return line;
    // The outline is black for both sides: it sets a white man off from a light square and merges
    // with a black man's body.
    default: return OnOutline(mask, x, y) ? uint8_t{BLACK_MAN} : square;
  }
}

}  // namespace

// Adding 6 maps codes -6 to 6 onto indexes 0 to 12 of translate, and 0x20 sets the lower-case bit
// of an ASCII letter. A black king on a light square gives "wbk.gif", an empty dark square
// "bsq.gif".
std::string SquareImageName(bool light, int code) {
  std::string name(1, light ? 'w' : 'b');
  if (code == 0)
    name += "sq";
  else
    name += {code > 0 ? 'w' : 'b', (char)(translate[code + 6] | 0x20)};
  return name + ".gif";
}

std::vector<uint8_t> SquareImage(bool light, int code) {
  std::vector<uint8_t> pixels;
  pixels.reserve(SQUARE_IMAGE_SIZE * SQUARE_IMAGE_SIZE);
  // Rows run on the outside because EncodeGif expects them from the top: pixel (x, y) lands at
  // index y * 40 + x.
  for (int y = 0; y < SQUARE_IMAGE_SIZE; y++)
    for (int x = 0; x < SQUARE_IMAGE_SIZE; x++) pixels.push_back(PixelColor(light, code, x, y));
  return EncodeGif(SQUARE_IMAGE_SIZE, SQUARE_IMAGE_SIZE, kPalette, pixels);
}
