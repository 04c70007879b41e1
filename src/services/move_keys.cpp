// The move keys: three pads of left / rotate / right columns and the drop keys.
#include <string_view>

#include "services/move_keys.h"

#include "services/keys.h"
#include "services/pacing.h"

namespace temiros {
namespace {

// One row per move: the normalised characters, the code page 866 capitals on the same keys of
// the Russian layout, and the scan codes of the extended keys.
struct MoveRow {
  MoveKind moveKind;
  std::string_view characters;
  std::string_view cyrillic;
  std::string_view scanCodes;
};

constexpr MoveRow kMoveKeys[] = {
    // EL (K), TSE (W), CHE (X), SHCHA (O), YERU (S); Up, Down
    {MoveKind::kRotate, "258KOSWX", "\x8B\x96\x97\x99\x9B", "\x48\x50"},
    // SHORT I (Q), O (J), EF (A), SHA (I), YA (Z); Left
    {MoveKind::kLeft, "147AIJQZ", "\x89\x8E\x94\x98\x9F", "\x4B"},
    // VE (D), DE (L), ZE (P), ES (C), U (E); Right
    {MoveKind::kRight, "369CDELP", "\x82\x84\x87\x91\x93", "\x4D"},
    // Insert
    {MoveKind::kDrop, "0 ", "", "\x52"},
};

bool Holds(std::string_view keys, int16_t key) {
  for (const char k : keys) {
    if (static_cast<uint8_t>(k) == key) return true;
  }
  return false;
}

}  // namespace

int16_t ClassifyMoveKey(Game& g) {
  for (const MoveRow& row : kMoveKeys) {
    // The scan codes count only for a key without a character.
    const bool match = g.keys.lastKey != 0 ? Holds(row.characters, g.keys.lastKey) ||
                                                 Holds(row.cyrillic, g.keys.lastKey)
                                           : Holds(row.scanCodes, g.keys.lastScan);
    if (match) {
      g.keys.moveKind = row.moveKind;
      return 1;
    }
  }
  PlaySound(g, kToneBuzz, 200, 0, true);
  return 0;
}

}  // namespace temiros
