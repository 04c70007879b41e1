/*
 * Turns a screen's cells into strings and numbers a test can compare. Cells are looked up by row
 * and column through one helper; text is gathered as raw bytes, one per cell, and converted to
 * UTF-8 a row at a time, while colours stay as hex digits or plain numbers.
 */
#include "support/screen_text.h"

#include <cstdio>

#include "platform/code_page.h"

namespace temiros {
namespace {

const Cell& CellAt(const ScreenCells& cells, int column, int row) {
  // at() throws past the end of the screen, but column 80 of row 0 passes and reads column 0 of
  // row 1.
  return cells.at(static_cast<size_t>(row * kScreenColumns + column));
}

}  // namespace

std::vector<std::string> ScreenLines(const ScreenCells& cells) {
  std::vector<std::string> lines;
  for (int row = 0; row < kScreenRows; ++row) lines.push_back(ScreenText(cells, row));
  return lines;
}

std::string ScreenText(const ScreenCells& cells, int row, int x1, int x2) {
  std::string bytes;
  for (int x = x1; x <= x2; ++x) bytes += static_cast<char>(CellAt(cells, x, row).ch);
  return GlyphsToUtf8(bytes);
}

std::vector<std::string> ScreenColours(const ScreenCells& cells, int x1, int y1, int x2, int y2) {
  std::vector<std::string> rows;
  for (int y = y1; y <= y2; ++y) {
    std::string hex;
    for (int x = x1; x <= x2; ++x) {
      char pair[3];
      // Two digits even for 0x07, so the cell n places after x1 starts at character 2n.
      std::snprintf(pair, sizeof pair, "%02X", CellAt(cells, x, y).attr);
      hex += pair;
    }
    rows.push_back(hex);
  }
  return rows;
}

int ForegroundAt(const ScreenCells& cells, int column, int row) {
  return CellAt(cells, column, row).attr & 0x0F;
}

int BackgroundAt(const ScreenCells& cells, int column, int row) {
  // All four high bits count, so 0xCF gives 12, a bright background, not a blinking 4.
  return CellAt(cells, column, row).attr >> 4;
}

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

}  // namespace temiros
