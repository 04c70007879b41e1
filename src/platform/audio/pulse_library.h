// libpulse, PulseAudio's client library, loaded when it is first needed: the program and its
// package run where the library is not installed, silent or through SDL's audio instead.
#pragma once

#include <pulse/pulseaudio.h>

namespace temiros {

// The functions of libpulse that the tone generator calls.
struct PulseLibrary {
  decltype(&pa_mainloop_new) mainloop_new;
  decltype(&pa_mainloop_get_api) mainloop_get_api;
  decltype(&pa_mainloop_run) mainloop_run;
  decltype(&pa_mainloop_quit) mainloop_quit;
  decltype(&pa_mainloop_free) mainloop_free;
  decltype(&pa_context_new) context_new;
  decltype(&pa_context_set_state_callback) context_set_state_callback;
  decltype(&pa_context_connect) context_connect;
  decltype(&pa_context_get_state) context_get_state;
  decltype(&pa_context_disconnect) context_disconnect;
  decltype(&pa_context_unref) context_unref;
  decltype(&pa_stream_new) stream_new;
  decltype(&pa_stream_set_state_callback) stream_set_state_callback;
  decltype(&pa_stream_connect_playback) stream_connect_playback;
  decltype(&pa_stream_get_state) stream_get_state;
  decltype(&pa_stream_get_sample_spec) stream_get_sample_spec;
  decltype(&pa_stream_update_timing_info) stream_update_timing_info;
  decltype(&pa_stream_get_timing_info) stream_get_timing_info;
  decltype(&pa_stream_write) stream_write;
  decltype(&pa_stream_cork) stream_cork;
  decltype(&pa_stream_flush) stream_flush;
  decltype(&pa_stream_disconnect) stream_disconnect;
  decltype(&pa_stream_unref) stream_unref;
  decltype(&pa_operation_unref) operation_unref;
};

// The library, loaded once and kept for the run; null when it is not installed or lacks one
// of the functions.
const PulseLibrary* LoadPulseLibrary();

}  // namespace temiros
