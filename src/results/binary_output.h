// Standard output as bytes: the tables end their lines in LF on every system.
#pragma once

namespace temiros::results {

// Called before anything is written to standard output.
void UseBinaryStandardOutput();

}  // namespace temiros::results
