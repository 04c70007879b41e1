// The files of the web station, served from one folder: only what lies in it, never through a
// symbolic link, never a hidden file.
#pragma once

#include <string>
#include <string_view>

namespace temiros::server {

struct WebFile {
  int status = 404;  // 200 with the file, or 404
  std::string body;
  std::string contentType;
};

// The content type of a file by its name's extension.
std::string_view ContentTypeOf(std::string_view name);

// The file for a request's path (decoded, beginning with "/") in the folder open as root. A
// path that ends in "/" stands for the index.html of that folder. A name of "." or "..", one
// that begins with "." or holds a NUL, a symbolic link anywhere on the way, and anything but a
// regular file are not found.
WebFile ReadWebFile(int root, std::string_view path);

}  // namespace temiros::server
