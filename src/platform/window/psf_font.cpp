/*
 * Turns the bytes of a version 1 or version 2 console font into a PsfFont. ParsePsf recognises the
 * version by its magic bytes and fills in the dimensions, then TakeBitmaps copies the glyph rows,
 * and one of the two table readers collects the characters each glyph shows. The order matters:
 * TakeBitmaps computes its size from the dimensions and creates the per-glyph lists that the table
 * readers index. Problems in the header or the bitmaps end in Bad, which throws.
 */
#include "platform/window/psf_font.h"

#include <cstring>
#include <stdexcept>

#include "platform/utf8.h"

namespace temiros {
namespace {

constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr size_t kPsf1HeaderSize = 4;
constexpr size_t kPsf2HeaderSize = 32;
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint8_t kPsf1HasSequences = 0x04;
constexpr uint32_t kPsf2HasTable = 0x01;
// In a version 1 table each glyph's list ends with 0xFFFF; 0xFFFE starts the sequences of
// several characters that the glyph shows as a whole. Version 2 uses 0xFF and 0xFE in UTF-8.
constexpr uint16_t kPsf1End = 0xFFFF;
constexpr uint16_t kPsf1Sequence = 0xFFFE;
constexpr uint8_t kPsf2End = 0xFF;
constexpr uint8_t kPsf2Sequence = 0xFE;

// Reads four bytes, lowest first, without a bounds check; ParsePsf has made sure of 32 bytes
// before it reads the last field at offset 28.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

[[noreturn]] void Bad(const std::string& what) {
  throw std::runtime_error("not a usable PSF font: " + what);
}

void TakeBitmaps(PsfFont& font, std::span<const uint8_t> bytes, size_t at) {
  const size_t size = static_cast<size_t>(font.glyphCount) * font.height * font.bytesPerRow;
  // For example, 256 glyphs of 16 one-byte rows need 4096 bytes after the header.
  if (bytes.size() < at + size) Bad("the glyphs are cut short");
  font.bitmaps.assign(bytes.begin() + static_cast<long>(at),
                      bytes.begin() + static_cast<long>(at + size));
  font.characters.assign(static_cast<size_t>(font.glyphCount), {});
}

// Single characters are taken up to the first sequence mark, and the rest is skipped until the
// glyph's end mark. A table that stops early leaves the remaining glyphs with empty lists instead
// of failing.
void ReadPsf1Table(PsfFont& font, std::span<const uint8_t> bytes, size_t at) {
  int glyph = 0;
  bool inSequence = false;
  for (; at + 1 < bytes.size() && glyph < font.glyphCount; at += 2) {
    const uint16_t value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
    if (value == kPsf1End) {
      ++glyph;
      inSequence = false;
    } else if (value == kPsf1Sequence) {
      inSequence = true;
    } else if (!inSequence) {
      font.characters[static_cast<size_t>(glyph)].push_back(value);
    }
  }
}

// Bytes are only scanned for the two marks, which works because neither 0xFE nor 0xFF occurs in
// valid UTF-8. The text between start and a mark is decoded in one piece, so a glyph's characters
// are stored only once a mark follows them.
void ReadPsf2Table(PsfFont& font, std::span<const uint8_t> bytes, size_t at) {
  int glyph = 0;
  size_t start = at;
  bool inSequence = false;
  for (; at < bytes.size() && glyph < font.glyphCount; ++at) {
    const uint8_t b = bytes[at];
    if (b != kPsf2End && b != kPsf2Sequence) continue;
    // Text after a sequence mark belongs to a sequence, so only the part before the first one is
    // kept.
    if (!inSequence) {
      std::string_view text(reinterpret_cast<const char*>(bytes.data() + start), at - start);
      auto& list = font.characters[static_cast<size_t>(glyph)];
      for (char32_t c : DecodeUtf8(text)) list.push_back(c);
    }
    if (b == kPsf2End) {
      ++glyph;
      inSequence = false;
    } else {
      inSequence = true;
    }
    start = at + 1;
  }
}

}  // namespace

PsfFont ParsePsf(std::span<const uint8_t> bytes) {
  PsfFont font;
  if (bytes.size() >= kPsf1HeaderSize && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    const uint8_t mode = bytes[2];
    font.width = 8;
    font.height = bytes[3];
    font.bytesPerRow = 1;
    font.glyphCount = (mode & kPsf1Has512) != 0 ? 512 : 256;
    if (font.height == 0) Bad("glyphs of no height");
    TakeBitmaps(font, bytes, kPsf1HeaderSize);
    // Either flag means that a table follows the bitmaps, since sequences are stored inside that
    // table.
    font.hasUnicodeTable = (mode & (kPsf1HasTable | kPsf1HasSequences)) != 0;
    if (font.hasUnicodeTable) ReadPsf1Table(font, bytes, kPsf1HeaderSize + font.bitmaps.size());
    return font;
  }
  if (bytes.size() >= kPsf2HeaderSize && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0) {
    const uint32_t headerSize = Le32(bytes, 8);
    const uint32_t flags = Le32(bytes, 12);
    const uint32_t count = Le32(bytes, 16);
    const uint32_t glyphBytes = Le32(bytes, 20);
    const uint32_t height = Le32(bytes, 24);
    const uint32_t width = Le32(bytes, 28);
    // These limits keep the later products small: a row takes at most 8 bytes and a glyph at most
    // 512.
    if (width == 0 || height == 0 || width > 64 || height > 64) Bad("glyphs of an odd size");
    if (count == 0 || count > 65536) Bad("an odd number of glyphs");
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    // Rows are padded to whole bytes, so a width of 9 gives (9 + 7) / 8 = 2.
    font.bytesPerRow = static_cast<int>((width + 7) / 8);
    font.glyphCount = static_cast<int>(count);
    if (glyphBytes != height * static_cast<uint32_t>(font.bytesPerRow)) {
      Bad("the glyph size does not match the width and height");
    }
    if (headerSize < kPsf2HeaderSize) Bad("a header too short");
    // The glyphs start where the header says it ends, which may be beyond the 32 bytes read here.
    TakeBitmaps(font, bytes, headerSize);
    font.hasUnicodeTable = (flags & kPsf2HasTable) != 0;
    if (font.hasUnicodeTable) ReadPsf2Table(font, bytes, headerSize + font.bitmaps.size());
    return font;
  }
  Bad("no PSF header");
}

}  // namespace temiros
