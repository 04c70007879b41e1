#include "platform/terminal/terminal_input.h"

#include <curses.h>

#include <array>
#include <optional>
#include <utility>

#include "platform/code_page.h"

namespace temiros {
namespace {

constexpr KeyWord Key(uint8_t scan, uint8_t ch) { return KeyWord(scan << 8 | ch); }
constexpr KeyWord Extended(uint8_t scan) { return KeyWord(scan << 8); }

constexpr KeyWord kTab = 0x0F09;
constexpr KeyWord kShiftTab = 0x0F00;
constexpr KeyWord kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;
constexpr KeyWord kHome = 0x4700, kEnd = 0x4F00, kPageUp = 0x4900, kPageDown = 0x5100;
constexpr KeyWord kInsertKey = 0x5200, kDelete = 0x5300;
constexpr KeyWord kKeypadCentre = 0x4C00;  // keypad 5 without Num Lock

// Scan codes of the US layout for the characters 0x20..0x5F; the lower-case half is derived
// below.
// clang-format off
constexpr std::array<uint8_t, 64> kUpperScan = {
    // ' '   !     "     #     $     %     &     '     (     )     *     +     ,     -     .     /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    // 0     1     2     3     4     5     6     7     8     9     :     ;     <     =     >     ?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    // @     A     B     C     D     E     F     G     H     I     J     K     L     M     N     O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // P     Q     R     S     T     U     V     W     X     Y     Z     [     \     ]     ^     _
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
};
// clang-format on

// Scan codes for the printable characters 0x20..0x7E. Each character of 0x60..0x7E lies on the
// key of the one 0x20 below it (a on A, { on [), except ` and ~, which share the key left of 1.
constexpr std::array<uint8_t, 95> kAsciiScan = [] {
  std::array<uint8_t, 95> scan{};
  for (size_t i = 0; i < scan.size(); ++i) scan[i] = kUpperScan[i < 64 ? i : i - 0x20];
  scan['`' - 0x20] = 0x29;
  scan['~' - 0x20] = 0x29;
  return scan;
}();

constexpr uint8_t ScanOf(uint32_t ascii) { return kAsciiScan[ascii - 0x20]; }

// The Russian layout: each capital Cyrillic letter and the Latin key it lies on, so a typed
// Cyrillic letter gets the scan code of its physical key.
constexpr std::array<std::pair<char32_t, char>, 33> kRussianKeys = {{
    {U'Й', 'Q'}, {U'Ц', 'W'},  {U'У', 'E'}, {U'К', 'R'}, {U'Е', 'T'}, {U'Н', 'Y'}, {U'Г', 'U'},
    {U'Ш', 'I'}, {U'Щ', 'O'},  {U'З', 'P'}, {U'Х', '['}, {U'Ъ', ']'}, {U'Ф', 'A'}, {U'Ы', 'S'},
    {U'В', 'D'}, {U'А', 'F'},  {U'П', 'G'}, {U'Р', 'H'}, {U'О', 'J'}, {U'Л', 'K'}, {U'Д', 'L'},
    {U'Ж', ';'}, {U'Э', '\''}, {U'Я', 'Z'}, {U'Ч', 'X'}, {U'С', 'C'}, {U'М', 'V'}, {U'И', 'B'},
    {U'Т', 'N'}, {U'Ь', 'M'},  {U'Б', ','}, {U'Ю', '.'}, {U'Ё', '`'},
}};

uint8_t ScanOfTyped(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return ScanOf(c);
  char32_t upper = c;
  if (c >= U'а' && c <= U'я') upper = c - (U'а' - U'А');
  if (c == U'ё') upper = U'Ё';
  for (const auto& [letter, latin] : kRussianKeys) {
    if (letter == upper) return ScanOf(static_cast<uint8_t>(latin));
  }
  return 0;
}

// The keypad in application mode (ESC O x), with Num Lock and without it.
struct KeypadKey {
  char code;
  KeyWord numLock;
  KeyWord cursor;
};
constexpr std::array<KeypadKey, 16> kKeypad = {{
    {'p', 0x5230, kInsertKey},     // 0
    {'q', 0x4F31, kEnd},           // 1
    {'r', 0x5032, kDown},          // 2
    {'s', 0x5133, kPageDown},      // 3
    {'t', 0x4B34, kLeft},          // 4
    {'u', 0x4C35, kKeypadCentre},  // 5
    {'v', 0x4D36, kRight},         // 6
    {'w', 0x4737, kHome},          // 7
    {'x', 0x4838, kUp},            // 8
    {'y', 0x4939, kPageUp},        // 9
    {'n', 0x532E, kDelete},        // .
    {'M', kEnterKey, kEnterKey},
    {'j', 0x372A, 0x372A},  // *
    {'k', 0x4E2B, 0x4E2B},  // +
    {'m', 0x4A2D, 0x4A2D},  // -
    {'o', 0x352F, 0x352F},  // /
}};

std::optional<KeyWord> KeypadKeyOf(uint32_t code, bool numLock) {
  for (const KeypadKey& k : kKeypad) {
    if (static_cast<uint32_t>(k.code) == code) return numLock ? k.numLock : k.cursor;
  }
  return std::nullopt;
}

// Function key n (1..12) and its Shift and Ctrl forms, as the PC numbers them.
KeyWord FunctionKey(int n, int modifier) {
  static constexpr std::array<uint8_t, 3> kFirst = {0x3B, 0x54, 0x5E};  // F1, Shift+F1, Ctrl+F1
  static constexpr std::array<uint8_t, 3> kEleventh = {0x85, 0x87, 0x89};
  if (n <= 10) return Extended(static_cast<uint8_t>(kFirst[modifier] + n - 1));
  return Extended(static_cast<uint8_t>(kEleventh[modifier] + n - 11));
}

// Key codes ncurses gives from the terminal description.
struct CodeKey {
  int code;
  KeyWord key;
};
constexpr std::array<CodeKey, 15> kCodeKeys = {{
    {KEY_UP, kUp},
    {KEY_DOWN, kDown},
    {KEY_LEFT, kLeft},
    {KEY_RIGHT, kRight},
    {KEY_HOME, kHome},
    {KEY_END, kEnd},
    {KEY_FIND, kHome},
    {KEY_SELECT, kEnd},
    {KEY_PPAGE, kPageUp},
    {KEY_NPAGE, kPageDown},
    {KEY_IC, kInsertKey},
    {KEY_DC, kDelete},
    {KEY_BACKSPACE, kBackspaceKey},
    {KEY_BTAB, kShiftTab},
    {KEY_ENTER, kEnterKey},
}};

// The keypad corners and centre ncurses knows, as the application codes they stand for.
constexpr std::array<std::pair<int, char>, 6> kKeypadCodes = {{
    {KEY_A1, 'w'},
    {KEY_A3, 'y'},
    {KEY_B2, 'u'},
    {KEY_C1, 'q'},
    {KEY_C3, 's'},
    {KEY_BEG, 'u'},
}};

KeyWord KeyOfCode(uint32_t code, bool numLock) {
  for (const CodeKey& k : kCodeKeys) {
    if (static_cast<uint32_t>(k.code) == code) return k.key;
  }
  for (const auto& [keypadCode, application] : kKeypadCodes) {
    if (static_cast<uint32_t>(keypadCode) == code) {
      return *KeypadKeyOf(static_cast<uint32_t>(application), numLock);
    }
  }
  // xterm numbers Shift+F1 as F13 and Ctrl+F1 as F25.
  if (code >= static_cast<uint32_t>(KEY_F(1)) && code <= static_cast<uint32_t>(KEY_F(36))) {
    int n = static_cast<int>(code - KEY_F(1));
    return FunctionKey(n % 12 + 1, n / 12);
  }
  return 0;  // resize, mouse and keys the PC keyboard does not have
}

KeyWord KeyOfCharacter(uint32_t c) {
  switch (c) {
    case 0x0D:
    case 0x0A:
      return kEnterKey;
    case 0x08:
    case 0x7F:
      return kBackspaceKey;
    case 0x09:
      return kTab;
    case 0x1B:
      return kEscKey;
    default:
      break;
  }
  if (c < 0x20) return Key(ScanOf(c + 0x40), static_cast<uint8_t>(c));  // Ctrl+letter
  if (c <= 0x7E) return Key(ScanOf(c), static_cast<uint8_t>(c));
  std::optional<uint8_t> byte = ByteOfTyped(static_cast<char32_t>(c));
  if (!byte || *byte == 0) return 0;
  return Key(ScanOfTyped(static_cast<char32_t>(c)), *byte);
}

// Alt with a letter or a digit gives its extended key; other characters come as themselves.
KeyWord AltKey(uint32_t c) {
  if (c >= '1' && c <= '9') return Extended(static_cast<uint8_t>(0x78 + c - '1'));
  if (c == '0') return Extended(0x81);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Extended(ScanOf(c));
  return KeyOfCharacter(c);
}

// The final character of a cursor or function key sequence, CSI or SS3.
std::optional<KeyWord> KeyOfFinal(uint32_t final, bool numLock) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(static_cast<int>(final - 'P') + 1, 0);
    case 'Z':
      return kShiftTab;
    case 'E':
      return numLock ? 0x4C35 : kKeypadCentre;  // keypad 5 in cursor mode
    default:
      return std::nullopt;
  }
}

// The number of a VT220 key sequence ESC [ n ~.
KeyWord KeyOfTilde(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsertKey;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return FunctionKey(n - 10, 0);
  if (n >= 17 && n <= 21) return FunctionKey(n - 11, 0);
  if (n == 23 || n == 24) return FunctionKey(n - 12, 0);
  return 0;
}

bool IsChar(const TerminalEvent& e) { return !e.isKeyCode; }

constexpr DecodedKey kLoneEsc = {1, kEscKey};
constexpr DecodedKey kIncomplete = {0, 0};

// ESC [ ... : parameters, intermediates and a final character; ESC [ [ x on the Linux console.
DecodedKey DecodeCsi(std::span<const TerminalEvent> events, bool numLock, bool complete) {
  size_t i = 2;
  if (i < events.size() && IsChar(events[i]) && events[i].value == '[') {
    if (i + 1 >= events.size()) return complete ? kLoneEsc : kIncomplete;
    uint32_t c = events[i + 1].value;
    if (!IsChar(events[i + 1])) return kLoneEsc;
    KeyWord key = (c >= 'A' && c <= 'E') ? FunctionKey(static_cast<int>(c - 'A') + 1, 0) : 0;
    return {i + 2, key};
  }
  int first = 0;
  bool firstDone = false;
  bool plain = true;  // only digits and ';' so far
  for (; i < events.size(); ++i) {
    if (!IsChar(events[i])) return kLoneEsc;
    uint32_t c = events[i].value;
    if (c >= '0' && c <= '9') {
      if (!firstDone && first < 10000) first = first * 10 + static_cast<int>(c - '0');
    } else if (c == ';') {
      firstDone = true;
    } else if (c >= 0x20 && c <= 0x3F) {
      plain = false;  // private parameters and intermediates: a report, not a key
    } else if (c >= 0x40 && c <= 0x7E) {
      if (!plain) return {i + 1, 0};
      if (c == '~') return {i + 1, KeyOfTilde(first)};
      std::optional<KeyWord> key = KeyOfFinal(c, numLock);
      return {i + 1, key.value_or(0)};
    } else {
      return kLoneEsc;  // a control character cannot be inside a sequence
    }
  }
  return complete ? kLoneEsc : kIncomplete;
}

// ESC O x, optionally with modifier digits before x.
DecodedKey DecodeSs3(std::span<const TerminalEvent> events, bool numLock, bool complete) {
  for (size_t i = 2; i < events.size(); ++i) {
    if (!IsChar(events[i])) return kLoneEsc;
    uint32_t c = events[i].value;
    if ((c >= '0' && c <= '9') || c == ';') continue;
    if (c >= 0x40 && c <= 0x7E) {
      std::optional<KeyWord> key = KeyOfFinal(c, numLock);
      if (!key) key = KeypadKeyOf(c, numLock);
      return {i + 1, key.value_or(0)};
    }
    return kLoneEsc;
  }
  return complete ? kLoneEsc : kIncomplete;
}

DecodedKey DecodeEscape(std::span<const TerminalEvent> events, bool numLock, bool complete) {
  // ncurses returns a lone Esc only after the escape delay has passed.
  if (events.size() == 1 || !IsChar(events[1])) return kLoneEsc;
  uint32_t next = events[1].value;
  if (next == '[') return DecodeCsi(events, numLock, complete);
  if (next == 'O') return DecodeSs3(events, numLock, complete);
  if (next >= 0x20 && next <= 0x7E) return {2, AltKey(next)};
  return kLoneEsc;
}

}  // namespace

DecodedKey DecodeKey(std::span<const TerminalEvent> events, bool numLock, bool complete) {
  const TerminalEvent& first = events.front();
  if (first.isKeyCode) return {1, KeyOfCode(first.value, numLock)};
  if (first.value == 0x1B) return DecodeEscape(events, numLock, complete);
  if (first.value == 0) return {1, Extended(0x03)};  // Ctrl+@ (Ctrl+2)
  return {1, KeyOfCharacter(first.value)};
}

}  // namespace temiros
