// The page's side of the web machine (web_machine.cpp): the program calls these, and they hand
// on to the station object the page gives the program as Module.station (page/page.js).
mergeInto(LibraryManager.library, {
  // Asyncify unwinds the program here and winds it back when the page wakes it.
  temiros_web_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.station.wait(ms, wakeUp);
    });
  },

  temiros_web_next_event: function (code, codeSize, key, keySize) {
    var event = Module.station.nextEvent();
    if (!event) return 0;
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    return event.flags;
  },

  temiros_web_next_note: function (kind, kindSize) {
    var note = Module.station.nextNote();
    if (!note) return -1;
    stringToUTF8(note.kind, kind, kindSize);
    return note.at;
  },

  temiros_web_present: function (rgba, x, y, width, height) {
    Module.station.present(HEAPU8, rgba, x, y, width, height);
  },

  temiros_web_tone: function (hz, stampMs) {
    Module.station.tone(hz, stampMs);
  },
});
