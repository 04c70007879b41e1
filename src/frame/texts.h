// The texts of the program's screens.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/glyphs.h"

namespace temiros {

// The product name in slanted block letters for the banner curtain: '#' marks a lower half
// block, drawn black on dark grey. The lower part of the R is left open for the little white,
// blue and red flag painted over columns 43..46 of rows 5 and 6.
inline constexpr std::array<std::string_view, 7> kTitlePicture = {
    "      #######  ######  #     #  ###  #######    #####    #####",
    "        #     #       ##   ##   #   #      #  #     #  #      ",
    "       #     #       # # # #   #   #      #  #     #  #       ",
    "      #     #####   #  #  #   #   #######   #     #   ####    ",
    "     #     #       #     #   #   #    #    #     #       #    ",
    "    #     #       #     #   #   #     #   #     #       #     ",
    "   #     ######  #     #  ###  #      #   #####   #####       ",
};

// Every title row fills the 62 columns 9..70 of its box and holds only blocks and blanks.
constexpr bool TitlePictureIsWellFormed() {
  for (std::string_view row : kTitlePicture) {
    if (row.size() != 62) return false;
    for (char c : row) {
      if (c != '#' && c != ' ') return false;
    }
  }
  return true;
}
static_assert(TitlePictureIsWellFormed());

// A title row as screen bytes.
inline std::string TitleRow(int i) {
  std::string row(kTitlePicture[i]);
  for (char& c : row) {
    if (c == '#') c = static_cast<char>(kLowerHalfBlock);
  }
  return row;
}

inline constexpr std::string_view kNoticeLine =
    "      TEMIROS   1997  TEMiROS Laboratory of Applied Psychology";
inline constexpr std::string_view kInstitutionLine =
    "___TEMiROS_Laboratory_of_Applied_Psychology___Department_of_Mental_Workload___";
inline constexpr std::string_view kCityLabel = " Zurtal ";
inline constexpr std::string_view kInstituteLabel = "  TLAP  ";
inline constexpr std::string_view kTagline =
    "__\"TEMiROS\"______PLAYING_STIMULATOR_for_COMPLEX_MENTAL_WORK________\"TEMiROS\"_";
inline constexpr std::string_view kClosingLine =
    "___________END_of_DIROD_JOB______________________THANKS_!___________________";

static_assert(kNoticeLine.size() == 62);
static_assert(kInstitutionLine.size() <= 78);
static_assert(kCityLabel.size() == 8 && kInstituteLabel.size() == 8);
static_assert(kTagline.size() == 77);
static_assert(kClosingLine.size() == 76);

}  // namespace temiros
