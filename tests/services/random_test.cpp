// The generator, the random services and the colour sequence.
#include "services/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "services/colour_sequence.h"
#include "services/colours.h"
#include "support/headless_machine.h"

namespace temiros {
namespace {

// The generator written out a second way (64-bit products masked to 32 bits, shifts for the
// division), to check the game's against.
std::vector<int> ReferenceDraws(uint64_t seed, int count) {
  std::vector<int> draws;
  uint64_t state = seed;
  for (int i = 0; i < count; ++i) {
    // The state stays below 2^32 and the multiplier below 2^31, so the 64-bit product cannot
    // overflow before the mask. From seed 1 the state becomes 1103527590; shifted right by 16 bits
    // that is 16838, the first published draw.
    state = (state * 1103515245 + 12345) & 0xFFFFFFFF;
    draws.push_back(static_cast<int>((state >> 16) & 0x7FFF));
  }
  return draws;
}

// A code that is not in the permutation gives 6, one past the last place, which no draw % 6 can
// equal.
int IndexIn(const std::array<int16_t, 6>& permutation, int16_t code) {
  return static_cast<int>(std::find(permutation.begin(), permutation.end(), code) -
                          permutation.begin());
}

TEST(RandomDraw, IsTheClassicGeneratorOfTheCLibraryExample) {
  // The first draws of that generator from seed 1, as widely published.
  const std::vector<int> fromSeed1 = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
  // The reference has to match published numbers first, since the other tests here take its draws
  // as the expected values.
  EXPECT_EQ(ReferenceDraws(1, 8), fromSeed1);

  for (const uint32_t seed : {1u, 100u, 0u, 0xFFFFFFFFu, 123456789u}) {
    SCOPED_TRACE(seed);
    HeadlessMachine m;
    Game g(m);
    Reseed(g, seed);
    std::vector<int> draws;
    for (int i = 0; i < 50; ++i) draws.push_back(RandomDraw(g));
    EXPECT_EQ(draws, ReferenceDraws(seed, 50));
  }
}

TEST(RandomInRange, ReseedsFromTheClockAtEveryCall) {
  HeadlessMachine m;
  Game g(m);
  std::set<int16_t> seen;
  for (int i = 0; i < 100; ++i) {
    RandomDraw(g);  // the state before the call does not matter
    const int16_t v = RandomInRange(g, 4, 1);
    EXPECT_EQ(v, g.random.lastRandom);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 4);
    // Within the same hundredth of a second the same value comes again.
    RandomDraw(g);
    EXPECT_EQ(RandomInRange(g, 4, 1), v);
    seen.insert(v);
    // Ten milliseconds move the time of day on by one hundredth; without this step every round
    // would repeat the first value and the set would hold just one.
    m.AdvanceMs(10);
  }
  EXPECT_EQ(seen, (std::set<int16_t>{1, 2, 3, 4}));

  EXPECT_EQ(RandomInRange(g, 1, 7), 7);
  for (int i = 0; i < 20; ++i, m.AdvanceMs(10)) {
    // Ten values counted up from -5 end at 4.
    const int16_t v = RandomInRange(g, 10, -5);
    EXPECT_GE(v, -5);
    EXPECT_LE(v, 4);
  }
}

TEST(RandomGameColour, GoesThroughThePieceColoursAndKeepsTheContrast) {
  constexpr int16_t kPieceColour[] = {0, 9, 2, 11, 12, 5, 14};
  HeadlessMachine m;
  Game g(m);
  Reseed(g, 100);
  for (const int draw : ReferenceDraws(100, 30)) {
    // The remainder plus one runs from 1 to 6, so entry 0 of the table is not picked. The first
    // draw from seed 100 is 12662, remainder 2, which gives entry 3, colour 11, with contrast 0.
    const int16_t colour = kPieceColour[draw % 6 + 1];
    // Each call must use up exactly one draw, or the colours fall out of step with the reference.
    const GameColour drawn = RandomGameColour(g);
    EXPECT_EQ(drawn.colour, colour);
    EXPECT_EQ(g.colours.cellColour, colour);
    EXPECT_EQ(drawn.contrast, (colour == 11 || colour == 14) ? 0 : 15);
  }
}

struct PreparedRun {
  std::array<int16_t, 6> permutation;
  std::vector<int> pattern;  // for each position, the index of its colour in the permutation
};

PreparedRun PrepareOnMachine(int todSeconds, int todHundredths, int16_t seedOffset = 0) {
  HeadlessMachine m;
  m.SetTimeOfDayBase(todSeconds, todHundredths);
  Game g(m);
  g.random.seedOffset = seedOffset;
  // Stale values, so that the checks after the call show that both fields were really set.
  g.random.sequenceIndex = 17;
  g.random.sequenceLength = 3;
  PrepareColourSequence(g);
  EXPECT_EQ(g.random.sequenceLength, 1000);
  EXPECT_EQ(g.random.sequenceIndex, 0);
  PreparedRun run{g.random.colourPermutation, {}};
  for (const int16_t code : g.random.colourSequence) {
    // Storing places instead of codes takes the permutation out of the sequence, so runs with
    // different colours can be compared.
    run.pattern.push_back(IndexIn(run.permutation, code));
  }
  return run;
}

TEST(PrepareColourSequence, TheSamePatternInNewColoursOnEveryRun) {
  const PreparedRun first = PrepareOnMachine(12 * 3600, 0);
  const PreparedRun second = PrepareOnMachine(9 * 3600 + 17, 43);
  EXPECT_NE(first.permutation, second.permutation);
  EXPECT_EQ(first.pattern, second.pattern);

  std::set<std::array<int16_t, 6>> permutations;
  for (int i = 0; i < 30; ++i) {
    // The 30 start times all differ, in the seconds and in the hundredths: run 1 starts at
    // 8:01:01.37.
    const PreparedRun run = PrepareOnMachine(8 * 3600 + 61 * i, (37 * i) % 100);
    std::array<int16_t, 6> sorted = run.permutation;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int16_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(run.pattern, first.pattern);
    permutations.insert(run.permutation);
  }
  // Six colours have 720 orders, so a few of the 30 runs may share one; the bound leaves room for
  // that.
  EXPECT_GT(permutations.size(), 20u);
}

TEST(PrepareColourSequence, ThePatternComesFromTheFixedSeed) {
  // For seed 100 the first positions take these places of the permutation.
  const std::vector<int> seed100Start = {2, 4, 1, 0, 2, 5, 5, 0, 0, 3, 4, 5, 0, 4, 2, 4};
  const PreparedRun run = PrepareOnMachine(12 * 3600, 0);
  EXPECT_EQ(std::vector<int>(run.pattern.begin(), run.pattern.begin() + 16), seed100Start);

  for (const int16_t offset : {0, 5}) {
    SCOPED_TRACE(offset);
    const PreparedRun shifted = PrepareOnMachine(10 * 3600, 50, offset);
    std::vector<int> expected;
    // The offset is added to the fixed seed 100, so offset 5 must give the draws of seed 105 over
    // the full length.
    for (const int draw : ReferenceDraws(100 + offset, 1000)) expected.push_back(draw % 6);
    EXPECT_EQ(shifted.pattern, expected);
  }
}

}  // namespace
}  // namespace temiros
