// What the window machine does differently on each system: where it finds the console fonts,
// how it opens them, the display it needs, and the stops from outside that SDL's events do not
// bring.
//
// On a POSIX system the fonts are those console-data installs; every signal that
// platform/stop_signals.h calls a stop from outside is one here too, and so is the loss of the X
// display or of the window (platform/window/x_display.h). On Windows the fonts lie beside the
// program, and the end of the user's session (logging off, shutting down) is a stop from
// outside: the program holds the session's end up until it has ended in order, its line saved,
// and then lets it go on by ending.
#pragma once

#include <SDL_video.h>
#include <zlib.h>

#include <string>

namespace temiros {

// The folder the console fonts are read from.
std::string ConsoleFontDirectory();

// What to do when a console font cannot be read there.
std::string MissingFontAdvice();

// Opens a gzip file, or a plain one, for reading by its UTF-8 path; null when it cannot.
gzFile OpenGzipFile(const std::string& path);

// Prepares what SDL's video needs on this system before it starts: who handles the signals,
// and the handlers of the window system's errors.
void PrepareVideo();

// Where the window looked for a display, for the message that says none could be opened.
std::string DisplaysTried();

// Starts and stops watching for the stop from outside, for the window given.
void WatchStopFromOutside(SDL_Window* window);
void StopWatchingFromOutside();

// Whether a stop from outside has come since watching started.
bool StopFromOutsideCame();

// The window can no longer be drawn or its events read (its display or the window itself is
// gone): nothing may touch the window system again.
bool WindowLost();

}  // namespace temiros
