// Starting SDL's video for the window: on a display that shows it, and big enough for the
// screen at its smallest scale.
#pragma once

namespace temiros {

// Starts the video subsystem with the SDL video driver given (SDL's own choice when null).
// Throws std::runtime_error with the message for the experimenter, the subsystem stopped again,
// when there is no display, when SDL could only choose a driver that shows nothing (offscreen,
// dummy) that nobody asked for, or when the display is smaller than the screen (720 x 400, or
// 720 x 540 with the aspect option): a window there would be clipped.
void StartVideo(const char* videoDriver, bool aspect);

}  // namespace temiros
