// The subject's bytes as UTF-8 text.
//
// The game writes the subject as the UTF-8 of what its screen showed for the typed bytes: ASCII,
// the Cyrillic letters of code page 866, and the glyphs of the other upper bytes (an earlier
// version wrote all upper bytes as their code page 866 characters). Older files hold the code
// page 866 bytes themselves. Bytes that are UTF-8 of such characters are read as UTF-8; any
// other bytes are read as code page 866.
#pragma once

#include <string>
#include <string_view>

#include "record/result_line.h"

namespace temiros::record {

struct DecodedSubject {
  std::string text;  // UTF-8
  SubjectEncoding encoding = SubjectEncoding::kUtf8;
};

DecodedSubject DecodeSubject(std::string_view bytes);

// The number of characters (code points) in valid UTF-8 text.
int CharacterCount(std::string_view utf8);

}  // namespace temiros::record
