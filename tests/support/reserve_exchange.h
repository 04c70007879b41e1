// The corners the carrier window passes through from the top of the board's middle column,
// (27, 7) with the board at column 21, to the reserve at (67, 19): 40 columns and 12 rows in
// twelve steps of 3 1/3 columns and one row, the target last.
#pragma once

#include <vector>

#include "widgets/slide_path.h"

namespace temiros {

inline const std::vector<SlideStep> kReserveExchangePath = {
    {30, 8},  {34, 9},  {37, 10}, {40, 11}, {44, 12}, {47, 13},
    {50, 14}, {54, 15}, {57, 16}, {60, 17}, {64, 18}, {67, 19},
};

}  // namespace temiros
