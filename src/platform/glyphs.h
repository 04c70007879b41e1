// The code page 437 glyphs the program draws by name: blocks, shades and the curtain's hem.
#pragma once

#include <cstdint>

namespace temiros {

inline constexpr uint8_t kLightShade = 0xB0;      // ░
inline constexpr uint8_t kMediumShade = 0xB1;     // ▒
inline constexpr uint8_t kDarkShade = 0xB2;       // ▓
inline constexpr uint8_t kFullBlock = 0xDB;       // █
inline constexpr uint8_t kLowerHalfBlock = 0xDC;  // ▄
inline constexpr uint8_t kHemGlyph = 0x13;        // ‼, the hem of the banner curtain

}  // namespace temiros
