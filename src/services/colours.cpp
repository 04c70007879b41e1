// Colour letters, piece colour codes and grey codes, with their contrast colours.
#include "services/colours.h"

#include <span>

#include "services/pacing.h"
#include "services/random.h"

namespace temiros {
namespace {

struct ColourEntry {
  int8_t code;
  int16_t colour;
};

constexpr ColourEntry kLetterColours[] = {
    {'N', 0},  {'B', 1},  {'G', 2},  {'2', 2},  {'C', 3},  {'R', 4},  {'M', 5},
    {'K', 6},  {'w', 7},  {'s', 7},  {'S', 8},  {'n', 8},  {'b', 9},  {'1', 9},
    {'g', 10}, {'c', 11}, {'3', 11}, {'r', 12}, {'m', 13}, {'Y', 14}, {'W', 15},
};

// The six colours of board cells and pieces, and four letters for the frames around them.
constexpr ColourEntry kGameColours[] = {
    {1, 9}, {2, 2}, {3, 11}, {4, 12}, {5, 5}, {6, 14}, {'N', 0}, {'n', 8}, {'w', 7}, {'W', 15},
};

struct GreyEntry {
  int8_t code;
  int8_t letter;
  int16_t colour;
};

constexpr GreyEntry kGreys[] = {
    {1, 'W', 15},
    {2, 'w', 7},
    {3, 'n', 8},
    {4, 'N', 0},
};

const ColourEntry* Find(std::span<const ColourEntry> table, int8_t code) {
  for (const ColourEntry& entry : table) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

// A colour that stays readable on top of the given one.
int16_t ContrastRule(int colour) {
  switch (colour) {
    case 11:
    case 14:
    case 15:
      return 0;
    case 8:
      return 7;
    default:
      return 15;
  }
}

}  // namespace

int16_t ColourOfLetter(Game& g, int8_t letter, bool withContrast) {
  if (letter < 0) return 0;
  if (const ColourEntry* entry = Find(kLetterColours, letter)) {
    g.colours.letterColour = entry->colour;
  } else if (letter < 16) {
    g.colours.letterColour = letter;
  }
  // No caller passes a letter outside the table; such a letter keeps the previous colour.
  if (withContrast) g.colours.letterContrast = ContrastRule(g.colours.letterColour);
  return g.colours.letterColour;
}

int16_t GameColourOf(Game& g, int8_t code) {
  if (code <= 0) return 0;
  if (const ColourEntry* entry = Find(kGameColours, code)) {
    g.colours.cellColour = entry->colour;
  } else {
    // A code outside the table shows itself on the screen and holds the game for a moment,
    // then the previous colour stands.
    for (int i = 0; i < 10; ++i) g.screen.Printf(" ckl=%c", code);
    PlaySound(g, kToneNone, 25, 1500, false);
  }
  g.colours.cellContrast = ContrastRule(g.colours.cellColour);
  return g.colours.cellColour;
}

int16_t ContrastOf(Game& g, int colour) {
  g.colours.letterContrast = (colour == 11 || colour == 14) ? 0 : 15;
  return g.colours.letterContrast;
}

int16_t GreyOf(Game& g, int8_t code) {
  if (code == 0) code = static_cast<int8_t>(RandomInRange(g, 4, 1));
  for (const GreyEntry& grey : kGreys) {
    if (grey.code == code || grey.letter == code) {
      g.colours.greyColour = grey.colour;
      return grey.colour;
    }
  }
  PlaySound(g, kToneBuzz, 5000, 0, false);
  return 12;
}

}  // namespace temiros
