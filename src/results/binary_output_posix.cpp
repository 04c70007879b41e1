// POSIX systems write standard output as the bytes they are given.
#include "results/binary_output.h"

namespace temiros::results {

void UseBinaryStandardOutput() {}

}  // namespace temiros::results
