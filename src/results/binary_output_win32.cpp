// Windows' C runtime writes standard output in text mode, an LF as CR LF; binary mode writes the
// same bytes as on every other system.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "results/binary_output.h"

namespace temiros::results {

void UseBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace temiros::results
