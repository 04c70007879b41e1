// What the window machine does differently on each system: where it finds the console fonts,
// how it opens them, and the stop from outside that SDL's events do not bring.
//
// On a POSIX system the fonts are looked for in the program's own data folder, then where the
// usual distributions keep their console fonts; the hang-up of the terminal
// the program was started from (SIGHUP) is a stop from outside. On Windows the fonts lie beside
// the program, and the end of the user's session (logging off, shutting down) is one: the
// program holds the session's end up until it has ended in order, its line saved, and then
// lets it go on by ending.
#pragma once

#include <SDL_video.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace temiros {

// The folders the console fonts are looked for in, first to last.
std::vector<std::string> ConsoleFontDirectories();

// What to do when a console font cannot be read there.
std::string MissingFontAdvice();

// Opens a gzip file, or a plain one, for reading by its UTF-8 path; null when it cannot.
gzFile OpenGzipFile(const std::string& path);

// Starts and stops watching for the stop from outside, for the window given.
void WatchStopFromOutside(SDL_Window* window);
void StopWatchingFromOutside();

// Whether a stop from outside has come since watching started.
bool StopFromOutsideCame();

}  // namespace temiros
