// Keyboard readers and the normalisation of a key word into the shared key variables.
#include "services/keys.h"

namespace temiros {
namespace {

void ClearKeyDescription(Game& g) {
  g.keys.lastKey = 0;
  g.keys.lastScan = 0;
  g.keys.lastDigit = -1;
}

// Fills lastKey, lastDigit and, for an extended key, lastScan from biosKey.
void DescribeKey(Game& g) {
  if (NormaliseKey(g) == 0) TakeScanCode(g);
}

}  // namespace

uint16_t PeekKey(Game& g) {
  ClearKeyDescription(g);
  g.keys.biosKey = g.machine.PeekKey();
  if (g.keys.biosKey == 0) return 0;
  DescribeKey(g);
  return g.keys.biosKey;
}

uint16_t KeyHit(Game& g) { return PeekKey(g); }

uint16_t KeyHitFlush(Game& g) {
  if (PeekKey(g) == 0) return 0;
  g.machine.FlushKeys();
  return g.keys.biosKey;
}

uint16_t ReadKey(Game& g) {
  ClearKeyDescription(g);
  g.keys.biosKey = g.machine.TakeKey();
  DescribeKey(g);
  return g.keys.biosKey;
}

void FlushKeys(Game& g) {
  g.machine.FlushKeys();
  ClearKeyDescription(g);
}

int16_t NormaliseKey(Game& g) {
  const int ch = g.keys.biosKey & 0xFF;
  g.keys.lastDigit = -1;
  g.keys.lastKey = static_cast<int16_t>(ch);
  if (ch == 0) return 0;

  if (ch >= 0x60 && ch <= 0x7F) {
    // Latin lower case to upper case; 0x60 and 0x7B..0x7F move along with the letters.
    g.keys.lastKey = static_cast<int16_t>(ch - 0x20);
  } else if (ch >= 0xA0) {
    // Code page 866: a..p sit 0x20 above A..P, r..ya 0x50 above R..YA; the graphics between
    // them and the bytes after ya stay as they are.
    if (ch <= 0xAF) {
      g.keys.lastKey = static_cast<int16_t>(ch - 0x20);
    } else if (ch >= 0xE0 && ch <= 0xEF) {
      g.keys.lastKey = static_cast<int16_t>(ch - 0x50);
    }
  } else if (ch >= '0' && ch <= '9') {
    g.keys.lastDigit = static_cast<int16_t>(ch - '0');
  }
  return g.keys.lastKey;
}

int16_t TakeScanCode(Game& g) {
  g.keys.lastScan = static_cast<int16_t>(g.keys.biosKey >> 8);
  return g.keys.lastScan;
}

}  // namespace temiros
