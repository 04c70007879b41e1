#include "server/study_key.h"

namespace temiros::server {

bool IsStudyKey(std::string_view key, std::string_view given) {
  // Every byte of the key is compared, with no early end; a given key of another length
  // differs in its length and is compared byte by byte all the same.
  unsigned difference = key.size() == given.size() ? 0 : 1;
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    difference |= static_cast<unsigned char>(key[i]) ^ g;
  }
  return difference == 0 && !key.empty();
}

}  // namespace temiros::server
