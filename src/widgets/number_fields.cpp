// Numbers written into text boxes, and the input field.
#include "widgets/number_fields.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "services/colours.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {
namespace {

// Decimal value of a typed line: leading blanks, an optional sign, then digits up to the first
// other character; no digits give 0. Values beyond 16 bits stop at the nearest limit.
int16_t DecimalValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<int32_t>(value * 10 + (text[i] - '0'), 32768);
  }
  if (negative) value = -value;
  return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

}  // namespace

void WriteSignedRight(Game& g, TextBox& box, char prefix, int value, int rightX, int y) {
  g.screen.UseWindow(box.window);
  std::string numberText;
  if (prefix != 0) numberText += prefix;
  numberText += std::to_string(value);
  const int column = std::max(rightX - static_cast<int>(numberText.size()) + 1, 1);
  g.screen.GotoXY(column, y);
  g.screen.PutText(numberText);
}

void WriteNumberOverTemplate(Game& g, TextBox& box, std::string_view pattern, int value, int x,
                             int y) {
  g.screen.UseWindow(box.window);
  std::string numberText(pattern);
  const std::string digitsText = std::to_string(value);
  // The digits fill the template from the right; a number too wide keeps the first template
  // character and loses its last digits.
  const size_t start = pattern.size() > digitsText.size() ? pattern.size() - digitsText.size() : 1;
  for (size_t i = start; i < numberText.size(); ++i) numberText[i] = digitsText[i - start];
  g.screen.GotoXY(x, y);
  g.screen.PutText(numberText);
}

void WriteNumberCentred(Game& g, TextBox& box, int value, int width, int y) {
  g.screen.UseWindow(box.window);
  g.screen.ClearWindow();
  if (value < 0) return;
  const std::string digitsText = std::to_string(value);
  g.screen.GotoXY((width - static_cast<int>(digitsText.size())) / 2, y);
  g.screen.PutText(digitsText);
}

int16_t ReadField(Game& g, TextBox& box, int width, int x, int y, char fg, char bg) {
  g.screen.UseWindow(box.window);
  if (fg != kKeepColour) g.screen.SetTextColor(LetterColour(g, fg));
  if (bg != kKeepColour) g.screen.SetBackColor(LetterColour(g, bg));
  g.screen.GotoXY(x, y);
  for (int i = 0; i < width; ++i) g.screen.PutChar(' ');

  // One character more than the painted field may be typed. The limit is held to what the
  // buffer can take: the count byte, the text and its terminating zero.
  auto& buffer = g.input.lineBuffer;
  buffer.fill(0);
  const int limit = std::clamp(width + 1, 0, static_cast<int>(buffer.size()) - 3);
  buffer[0] = static_cast<uint8_t>(limit);

  g.screen.GotoXY(x, y);
  g.screen.CursorOn();
  g.screen.ReadLine(g.machine, buffer.data());
  const size_t count = std::min<size_t>(buffer[1], static_cast<size_t>(limit));
  g.input.inputText.assign(reinterpret_cast<const char*>(buffer.data() + 2), count);
  g.screen.CursorOff();

  g.input.inputValue = DecimalValue(g.input.inputText);
  return g.input.inputValue;
}

}  // namespace temiros
