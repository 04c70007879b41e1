// temiros-server: serves the web station and keeps the result lines it posts.
#pragma once

#include <string>
#include <vector>

namespace temiros::server {

// Runs the server with the arguments after the program's name until SIGTERM or SIGINT; returns
// the exit status: 0 after an orderly stop, 1 when it cannot start, 2 for a usage error.
int RunServer(const std::vector<std::string>& args);

}  // namespace temiros::server
