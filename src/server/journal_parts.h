// What the server's journals (id_journal.h, record_journal.h) share: the hex of a file's name in
// a record, the words of a record, and reads at an offset of a file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace temiros::server {

std::error_code ErrorOf(int number);

// Bytes as lowercase hex, and back; false for text that is no such hex.
std::string Hex(std::string_view bytes);
bool FromHex(std::string_view hex, std::string& bytes);

// The next blank-separated word of text from at on; at moves past it and one blank.
std::string_view Word(std::string_view text, size_t& at);

// Reads from fd at offset until the buffer is full or the file ends; -1 on an error.
ssize_t ReadAt(int fd, char* buffer, size_t size, off_t offset);

}  // namespace temiros::server
