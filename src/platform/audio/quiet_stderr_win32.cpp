#include "platform/audio/quiet_stderr.h"

namespace temiros {

// Windows' audio drivers report nothing on stderr, and a program in a window has no terminal
// to keep clean.
void QuietAudioLibraryErrors() {}

QuietStderr::QuietStderr() = default;

void QuietStderr::Restore() {}

}  // namespace temiros
