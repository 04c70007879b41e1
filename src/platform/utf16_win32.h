// Text for the wide-character functions of Windows.
#pragma once

#include <string>
#include <string_view>

namespace temiros {

// UTF-8 as UTF-16.
std::wstring Utf16(std::string_view utf8);

}  // namespace temiros
