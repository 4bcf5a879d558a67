// GIF89a encoding: header, screen descriptor, colour table, one image whose
// LZW data is pixel codes with a clear code after every two of them.
#include "tools/gif_image.h"

#include <algorithm>

namespace {

constexpr int MIN_CODE_SIZE = 2;  // bits of a pixel index (four colours)
constexpr int CLEAR_CODE = 1 << MIN_CODE_SIZE;
constexpr int END_CODE = CLEAR_CODE + 1;
constexpr int CODE_BITS = MIN_CODE_SIZE + 1;
// After a clear code the decoder's table grows by one entry from the second
// code on; two codes leave it below 8 entries, so codes stay three bits wide.
constexpr int PIXELS_PER_CLEAR = 2;
constexpr int SUB_BLOCK_SIZE = 255;

void PutWord(std::vector<uint8_t> &out, int value) {
  out.push_back((uint8_t)(value & 0xff));
  out.push_back((uint8_t)(value >> 8 & 0xff));
}

// Codes packed from the lowest bit up, as GIF wants them.
class CodePacker {
 public:
  void Put(int code) {
    bits_ |= (uint32_t)code << count_;
    count_ += CODE_BITS;
    while (count_ >= 8) {
      bytes_.push_back((uint8_t)(bits_ & 0xff));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  std::vector<uint8_t> Finish() {
    if (count_ > 0) bytes_.push_back((uint8_t)(bits_ & 0xff));
    bits_ = 0;
    count_ = 0;
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

std::vector<uint8_t> LzwCodes(const std::vector<uint8_t> &pixels) {
  CodePacker packer;
  for (size_t i = 0; i < pixels.size(); i++) {
    if (i % PIXELS_PER_CLEAR == 0) packer.Put(CLEAR_CODE);
    packer.Put(pixels[i] & (GIF_COLORS - 1));
  }
  packer.Put(END_CODE);
  return packer.Finish();
}

// The image data in sub-blocks of at most 255 bytes, ended by an empty one.
void PutSubBlocks(std::vector<uint8_t> &out, const std::vector<uint8_t> &data) {
  for (size_t start = 0; start < data.size(); start += SUB_BLOCK_SIZE) {
    const size_t size = std::min<size_t>(SUB_BLOCK_SIZE, data.size() - start);
    out.push_back((uint8_t)size);
    out.insert(out.end(), data.begin() + (long)start, data.begin() + (long)(start + size));
  }
  out.push_back(0);
}

}  // namespace

std::vector<uint8_t> EncodeGif(int width, int height, const GIF_PALETTE &palette,
                               const std::vector<uint8_t> &pixels) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  PutWord(out, width);
  PutWord(out, height);
  // A global colour table of 2^(1+1) entries, 2 bits of colour resolution.
  out.push_back(0x80 | (MIN_CODE_SIZE - 1) << 4 | (MIN_CODE_SIZE - 1));
  out.push_back(0);  // background colour index
  out.push_back(0);  // no pixel aspect ratio
  for (const GIF_COLOR &c : palette) out.insert(out.end(), {c.red, c.green, c.blue});
  out.push_back(0x2c);  // image descriptor: the whole screen, no local table
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(0);
  out.push_back(MIN_CODE_SIZE);
  PutSubBlocks(out, LzwCodes(pixels));
  out.push_back(0x3b);  // trailer
  return out;
}
