/*
 * Opens libpulse at run time and fills a table of its functions, so a machine without the library
 * gets a null pointer instead. The first call to LoadPulseLibrary does the work and later calls
 * return the same result. The table is given out only when every name in FindAll was found, so a
 * caller that holds it can call those functions without checking each one.
 */
#ifdef TEMIROS_HAVE_PULSE

#include <dlfcn.h>

#include <mutex>

#include "platform/audio/pulse_library.h"

namespace temiros {
namespace {

// Each function by its name in the library.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  // The type comes from the table's field and the cast checks nothing, so the field's declaration
  // must match the library's real signature.
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool FindAll(void* library, PulseLibrary& pa) {
  // The chain stops at the first name not found and leaves the fields after it null;
  // LoadPulseLibrary then keeps the partly filled table to itself.
  return Find(library, "pa_mainloop_new", pa.mainloop_new) &&
         Find(library, "pa_mainloop_get_api", pa.mainloop_get_api) &&
         Find(library, "pa_mainloop_run", pa.mainloop_run) &&
         Find(library, "pa_mainloop_quit", pa.mainloop_quit) &&
         Find(library, "pa_mainloop_free", pa.mainloop_free) &&
         Find(library, "pa_context_new", pa.context_new) &&
         Find(library, "pa_context_set_state_callback", pa.context_set_state_callback) &&
         Find(library, "pa_context_connect", pa.context_connect) &&
         Find(library, "pa_context_get_state", pa.context_get_state) &&
         Find(library, "pa_context_disconnect", pa.context_disconnect) &&
         Find(library, "pa_context_unref", pa.context_unref) &&
         Find(library, "pa_stream_new", pa.stream_new) &&
         Find(library, "pa_stream_set_state_callback", pa.stream_set_state_callback) &&
         Find(library, "pa_stream_connect_playback", pa.stream_connect_playback) &&
         Find(library, "pa_stream_get_state", pa.stream_get_state) &&
         Find(library, "pa_stream_get_sample_spec", pa.stream_get_sample_spec) &&
         Find(library, "pa_stream_update_timing_info", pa.stream_update_timing_info) &&
         Find(library, "pa_stream_get_timing_info", pa.stream_get_timing_info) &&
         Find(library, "pa_stream_write", pa.stream_write) &&
         Find(library, "pa_stream_cork", pa.stream_cork) &&
         Find(library, "pa_stream_flush", pa.stream_flush) &&
         Find(library, "pa_stream_disconnect", pa.stream_disconnect) &&
         Find(library, "pa_stream_unref", pa.stream_unref) &&
         Find(library, "pa_operation_unref", pa.operation_unref);
}

}  // namespace

const PulseLibrary* LoadPulseLibrary() {
  static PulseLibrary library{};
  static const PulseLibrary* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    // Never unloaded: its threads' data and the process's exit handlers may refer to it.
    void* handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    // A failure is final for the process: the once flag is spent, so later calls return null
    // without trying again.
    if (handle != nullptr && FindAll(handle, library)) loaded = &library;
  });
  return loaded;
}

}  // namespace temiros

#endif
