// Writing into text boxes: repeated characters, bars, texts and typed or paced texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "game.h"

namespace temiros {

// Characters, bars and texts.
void RepeatChar(Game& g, TextBox& box, uint8_t ch, int count, int x, int y);
void WriteUnderline(Game& g, TextBox& box, int count, int x, int y);
void WriteBar(Game& g, TextBox& box, char bg, int count, int x, int y);
void WriteBarTail(Game& g, TextBox& box, char bg, int n, int total, int y);
void RepeatCharColoured(Game& g, TextBox& box, uint8_t ch, int count, char fg, char bg, int x,
                        int y, int click);
void WriteText(Game& g, TextBox& box, std::string_view text, int x, int y, char fg, char bg);
void WriteTextPaced(Game& g, TextBox& box, std::string_view text, char fg, char bg, int x, int y,
                    int pause);
void TypeText(Game& g, TextBox& box, int delay, std::string_view text, char fg, char bg, int x,
              int y);

}  // namespace temiros
