// temiros-server: serves the web station's files and stores the result lines it posts.
#include <string>
#include <vector>

#include "server/server_program.h"

int main(int argc, char** argv) {
  return temiros::server::RunServer(std::vector<std::string>(argv + 1, argv + argc));
}
