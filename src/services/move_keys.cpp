// The move keys: three pads of left / rotate / right columns and the drop keys.
#include <span>

#include "services/keys.h"
#include "services/pacing.h"

namespace temiros {
namespace {

enum MoveKind : int16_t { kRotate = 1, kLeft = 2, kRight = 3, kDrop = 4 };

struct MoveKey {
  int16_t key;  // normalised character, or scan code in the extended table
  int16_t kind;
};

// Characters after NormaliseKey. The Cyrillic capitals (code page 866) lie on the same keys as
// the Latin letters of their row in the Russian layout.
constexpr MoveKey kCharacterMoves[] = {
    // rotate: 2 5 8 K O S W X; EL (K), TSE (W), CHE (X), SHCHA (O), YERU (S)
    {'2', kRotate},
    {'5', kRotate},
    {'8', kRotate},
    {'K', kRotate},
    {'O', kRotate},
    {'S', kRotate},
    {'W', kRotate},
    {'X', kRotate},
    {0x8B, kRotate},
    {0x96, kRotate},
    {0x97, kRotate},
    {0x99, kRotate},
    {0x9B, kRotate},
    // left: 1 4 7 A I J Q Z; SHORT I (Q), O (J), EF (A), SHA (I), YA (Z)
    {'1', kLeft},
    {'4', kLeft},
    {'7', kLeft},
    {'A', kLeft},
    {'I', kLeft},
    {'J', kLeft},
    {'Q', kLeft},
    {'Z', kLeft},
    {0x89, kLeft},
    {0x8E, kLeft},
    {0x94, kLeft},
    {0x98, kLeft},
    {0x9F, kLeft},
    // right: 3 6 9 C D E L P; VE (D), DE (L), ZE (P), ES (C), U (E)
    {'3', kRight},
    {'6', kRight},
    {'9', kRight},
    {'C', kRight},
    {'D', kRight},
    {'E', kRight},
    {'L', kRight},
    {'P', kRight},
    {0x82, kRight},
    {0x84, kRight},
    {0x87, kRight},
    {0x91, kRight},
    {0x93, kRight},
    // drop: 0 and the blank
    {'0', kDrop},
    {' ', kDrop},
};

// Extended keys by scan code: the cursor keys and Insert.
constexpr MoveKey kExtendedMoves[] = {
    {0x48, kRotate},  // Up
    {0x50, kRotate},  // Down
    {0x4B, kLeft},    // Left
    {0x4D, kRight},   // Right
    {0x52, kDrop},    // Insert
};

int16_t Lookup(std::span<const MoveKey> table, int16_t key) {
  for (const MoveKey& entry : table) {
    if (entry.key == key) return entry.kind;
  }
  return 0;
}

}  // namespace

int16_t ClassifyMoveKey(Game& g) {
  // The extended-key table is consulted only for keys without a character.
  const int16_t kind = g.keys.lastKey != 0 ? Lookup(kCharacterMoves, g.keys.lastKey)
                                           : Lookup(kExtendedMoves, g.keys.lastScan);
  if (kind == 0) {
    PlaySound(g, kToneBuzz, 200, 0, true);
    return 0;
  }
  g.keys.moveKind = kind;
  return 1;
}

}  // namespace temiros
