// The study key every result post carries.
#pragma once

#include <string_view>

namespace temiros::server {

// Whether given is the study key. The time it takes depends on the key's length only, never on
// how much of given matches, so it tells someone guessing nothing about the key.
bool IsStudyKey(std::string_view key, std::string_view given);

}  // namespace temiros::server
