// The page of the web station: it runs the program (temiros.js, temiros.wasm), gives it the
// canvas, the keyboard, the tones and the browser's storage, and sends the result line and the
// game's record to the lab's server that served the page.
'use strict';

(function () {
  const kFrameWidth = 720;
  const kFrameHeight = 400;
  const kFonts = ['default8x16.psf', 'cp866-8x16.psf'];
  // The tones sound this long after the time they were asked for, so that a switch made a
  // little late by a busy page is still on time.
  const kToneLatency = 0.03;
  const kToneVolume = 0.15;
  const kEventLimit = 64;
  const kPostTimeoutMs = 20000;
  const kFirstRetryMs = 1000;
  const kLongestRetryMs = 60000;
  const kPendingKey = 'temiros.pending';
  const kKnownKey = 'temiros.results-files';
  const kRecordsKey = 'temiros.records';
  // The most of a record sent in one post (the server takes up to 128 KiB), and the most a post
  // may carry on when the page is closed meanwhile (the browser's limit for keepalive is 64 KiB).
  const kRecordPostBytes = 64 * 1024;
  const kKeepaliveBytes = 60 * 1024;

  // The toggle byte's bits of a key event, and the page's own marks beside them.
  const kShift = 0x02;
  const kCtrl = 0x04;
  const kAlt = 0x08;
  const kScrollLock = 0x10;
  const kNumLock = 0x20;
  const kCapsLock = 0x40;
  const kTaken = 0x100;
  const kAltGraph = 0x200;
  const kRepeat = 0x400;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const intro = document.getElementById('intro');
  const startButton = document.getElementById('start');
  const fullscreenButton = document.getElementById('fullscreen');
  const studyKey = new URLSearchParams(location.search).get('key') || '';

  // What the tests and the bench read.
  // keyToFrame: for each key, the milliseconds from its event to the first animation frame after
  // the canvas was drawn for it.
  // tones: the latest switches the program asked for, [hz (0: off), stamp in ms].
  const observed = {frames: 0, firstFrameAt: 0, lastFrameAt: 0, lastKeyAt: 0, keyToFrame: [],
                    tones: [], posts: 0, recordPosts: 0, ended: false};
  const kTonesKept = 200;
  window.temirosPage = observed;

  // ---- The browser's storage: lines not yet confirmed by the server, and files written here.

  function readStored(key, fallback) {
    try {
      const text = localStorage.getItem(key);
      return text ? JSON.parse(text) : fallback;
    } catch (e) {
      return fallback;
    }
  }

  function writeStored(key, value) {
    try {
      localStorage.setItem(key, JSON.stringify(value));
      return true;
    } catch (e) {
      return false;  // storage off or full: the lines stay in this page's memory
    }
  }

  // Each record: {id, file, line, events, made}. The list in memory is the truth; the stored
  // copy is what a later visit finds.
  let pending = readStored(kPendingKey, []);
  if (!Array.isArray(pending)) pending = [];
  const sending = new Map();  // id -> {attempts, timer, inFlight, failed, refused}

  function savePending() {
    return writeStored(kPendingKey, pending);
  }

  function remember(file) {
    const known = readStored(kKnownKey, []);
    if (Array.isArray(known) && !known.includes(file)) {
      known.push(file);
      writeStored(kKnownKey, known);
    }
  }

  function gameId() {
    const bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // The game of this visit: its line and its record are sent under one id.
  let thisGame = null;
  function thisGameId() {
    if (!thisGame) thisGame = gameId();
    return thisGame;
  }

  const encoder = new TextEncoder();
  function bytesOf(text) {
    return encoder.encode(text).length;
  }

  // Each game's record not yet confirmed: {id, file, chunks: [text ...], offset, made}. offset
  // is how many bytes of the record the server has confirmed; chunks are what follows, each of
  // whole record lines, in order. The stored copy keeps the records with chunks left.
  let records = readStored(kRecordsKey, []);
  if (!Array.isArray(records)) records = [];
  records = records.filter((r) => r && Array.isArray(r.chunks) && r.chunks.length > 0);
  const recordSending = new Map();  // id -> {attempts, timer, inFlight, refused}

  function saveRecords() {
    return writeStored(kRecordsKey, records.filter((r) => r.chunks.length > 0));
  }

  // ---- Times the subject was away: the page hidden, full screen left.

  const pageStart = performance.now();
  let gameEvents = [];
  // The same for the game's record, with the time of performance.now(), which is the program's
  // steady clock: taken by the program at its next call (web_station.js).
  const notes = [];

  function record(what, note) {
    const now = performance.now();
    const seconds = ((now - pageStart) / 1000).toFixed(1);
    gameEvents.push(what + '@' + seconds);
    if (running && notes.length < kEventLimit) notes.push({kind: note, at: now});
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) record('hidden', 'hidden');
    else record('shown', 'visible');
  });
  // Safari before 16.4 knows full screen only by its prefixed names.
  function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function fullScreenChanged() {
    if (fullScreenElement()) record('fullscreen', 'fullscreen');
    else record('fullscreen-left', 'fullscreen_left');
    fullscreenButton.hidden = !!fullScreenElement() || !started;
    placeCanvas();
    canvas.focus();
  }
  document.addEventListener('fullscreenchange', fullScreenChanged);
  document.addEventListener('webkitfullscreenchange', fullScreenChanged);

  // ---- The canvas: 720 x 400 at the largest whole scale of device pixels that fits.

  function placeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / kFrameWidth,
                                                  window.innerHeight * ratio / kFrameHeight)));
    canvas.style.width = (kFrameWidth * scale / ratio) + 'px';
    canvas.style.height = (kFrameHeight * scale / ratio) + 'px';
  }
  window.addEventListener('resize', placeCanvas);
  placeCanvas();
  canvas.focus();
  context.fillStyle = '#000';
  context.fillRect(0, 0, kFrameWidth, kFrameHeight);

  // The keyboard goes to the canvas: focus comes back whenever it leaves.
  canvas.addEventListener('blur', () => setTimeout(() => canvas.focus(), 0));
  document.addEventListener('mousedown', (event) => {
    if (event.target === canvas || event.target.closest('#stage')) {
      event.preventDefault();
      canvas.focus();
    }
  });

  function askFullScreen() {
    const root = document.documentElement;
    if (!root.requestFullscreen) {
      if (root.webkitRequestFullscreen) root.webkitRequestFullscreen();
      return Promise.resolve();
    }
    return root.requestFullscreen({navigationUI: 'hide'}).then(() => {
      // Where the browser has it, the Keyboard Lock keeps Esc for the game in full screen.
      if (navigator.keyboard && navigator.keyboard.lock) {
        return navigator.keyboard.lock().catch(() => {});
      }
    }).catch(() => {});
  }
  fullscreenButton.addEventListener('click', () => {
    askFullScreen();
    canvas.focus();
  });

  // ---- Tones: one square wave, switched on and off at the stamps the program gives.

  let audio = null;
  let oscillator = null;
  let gain = null;

  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
  }

  // The audio clock's time of a moment of performance.now().
  function audioTime(stampMs) {
    let now = audio.currentTime;
    let nowMs = performance.now();
    if (audio.getOutputTimestamp) {
      const stamp = audio.getOutputTimestamp();
      if (stamp.performanceTime) {
        now = stamp.contextTime;
        nowMs = stamp.performanceTime;
      }
    }
    return Math.max(audio.currentTime, now + (stampMs - nowMs) / 1000 + kToneLatency);
  }

  // ---- Keys: each keydown is kept for the program, the browser's own reaction prevented.

  const keyEvents = [];
  let waiting = null;  // {wakeUp, timer} while the program waits
  let started = false;
  let keyUnshown = false;  // a key came that no frame drawn since has answered
  let running = false;

  function wake(value) {
    if (!waiting) return;
    const w = waiting;
    waiting = null;
    clearTimeout(w.timer);
    w.wakeUp(value);
  }

  function flagsOf(event) {
    let flags = kTaken;
    const on = (name) => event.getModifierState && event.getModifierState(name);
    if (event.shiftKey) flags |= kShift;
    if (event.ctrlKey) flags |= kCtrl;
    if (event.altKey) flags |= kAlt;
    if (on('ScrollLock')) flags |= kScrollLock;
    if (on('NumLock')) flags |= kNumLock;
    if (on('CapsLock')) flags |= kCapsLock;
    if (on('AltGraph')) flags |= kAltGraph;
    if (event.repeat) flags |= kRepeat;
    return flags;
  }

  function dismissIntro() {
    if (started) return;
    started = true;
    intro.hidden = true;
    fullscreenButton.hidden = !!fullScreenElement();
    canvas.focus();
  }

  window.addEventListener('keydown', (event) => {
    if (event.code === 'F11') {
      // F11 asks for the page's full screen, which the page can leave and see leaving.
      event.preventDefault();
      askFullScreen();
      return;
    }
    startAudio();
    if (!started) {
      if (event.code === 'Enter' || event.code === 'NumpadEnter') {
        event.preventDefault();
        dismissIntro();
      }
      return;
    }
    if (!running) return;
    event.preventDefault();
    observed.lastKeyAt = event.timeStamp;
    keyUnshown = true;
    if (keyEvents.length < kEventLimit) {
      keyEvents.push({code: event.code, key: event.key, flags: flagsOf(event)});
    }
    wake(1);
  }, true);

  // ---- The station the program calls (web_station.js).

  // A wait of no time returns as soon as the browser has dispatched the events already on their
  // way (the keys typed while the program ran), through a message rather than a timer, which a
  // browser may hold back for milliseconds.
  const soon = new MessageChannel();
  soon.port1.onmessage = () => wake(keyEvents.length > 0 ? 1 : 0);

  const station = {
    wait(ms, wakeUp) {
      waiting = {wakeUp, timer: 0};
      if (keyEvents.length > 0 || ms === 0) {
        soon.port2.postMessage(0);
      } else if (ms > 0) {
        waiting.timer = setTimeout(() => wake(0), ms);
      }
      // A negative time: no deadline, only an event ends the wait.
    },
    nextEvent() {
      return keyEvents.shift() || null;
    },
    nextNote() {
      return notes.shift() || null;
    },
    present(heap, rgba, x, y, width, height) {
      const pixels = new Uint8ClampedArray(heap.buffer, rgba, kFrameWidth * kFrameHeight * 4);
      context.putImageData(new ImageData(pixels, kFrameWidth, kFrameHeight), 0, 0, x, y, width,
                           height);
      observed.frames++;
      observed.lastFrameAt = performance.now();
      if (!observed.firstFrameAt) observed.firstFrameAt = observed.lastFrameAt;
      if (keyUnshown) {
        keyUnshown = false;
        const keyAt = observed.lastKeyAt;
        requestAnimationFrame(() => observed.keyToFrame.push(performance.now() - keyAt));
      }
    },
    tone(hz, stampMs) {
      observed.tones.push([hz, stampMs]);
      if (observed.tones.length > kTonesKept) observed.tones.shift();
      if (!audio || audio.state !== 'running') return;  // no sound before the first key
      const at = audioTime(stampMs);
      if (hz > 0) {
        oscillator.frequency.setValueAtTime(hz, at);
        gain.gain.setValueAtTime(kToneVolume, at);
      } else {
        gain.gain.setValueAtTime(0, at);
      }
    },
    knowsResults(file) {
      const known = readStored(kKnownKey, []);
      return (Array.isArray(known) && known.includes(file)) ||
             pending.some((r) => r.file === file);
    },
    keepLine(file, line) {
      const entry = {id: thisGameId(), file, line, events: gameEvents.join(' '),
                     made: Date.now()};
      gameEvents = [];
      pending.push(entry);
      savePending();
      remember(file);
      send(entry);
      return true;  // held in this page at least, and offered to the subject if never sent
    },
    keepRecord(file, text) {
      const id = thisGameId();
      let entry = records.find((r) => r.id === id);
      if (!entry) {
        entry = {id, file, chunks: [], offset: 0, made: Date.now()};
        records.push(entry);
      }
      entry.chunks.push(...linesInPosts(text));
      saveRecords();
      sendRecord(entry);
      return true;  // held in this page at least
    },
    ended(status, unsavedLine, failure) {
      running = false;
      observed.ended = true;
      window.onbeforeunload = null;
      // A line the page was not given is still the subject's to keep: held in memory and offered.
      if (unsavedLine && !pending.some((r) => r.line === unsavedLine)) {
        pending.push({id: gameId(), file: 'results.tr5', line: unsavedLine, events: '', made: 0});
        stateOf(pending[pending.length - 1]).failed = true;
      }
      showEnd(failure);
    },
  };

  // ---- Sending: POST results to the server that served the page, retried until confirmed.

  function stateOf(entry) {
    if (!sending.has(entry.id)) {
      sending.set(entry.id, {attempts: 0, timer: 0, inFlight: false, failed: false, refused: 0});
    }
    return sending.get(entry.id);
  }

  function send(entry) {
    const state = stateOf(entry);
    if (state.inFlight) return;
    state.inFlight = true;
    clearTimeout(state.timer);
    const abort = new AbortController();
    const timeout = setTimeout(() => abort.abort(), kPostTimeoutMs);
    const headers = {
      'Content-Type': 'text/plain; charset=utf-8',
      'X-Study-Key': studyKey,
      'Idempotency-Key': entry.id,
    };
    if (entry.events) headers['X-Game-Events'] = entry.events;
    observed.posts++;
    fetch(new URL('results', location.href), {
      method: 'POST',
      headers,
      body: entry.line,
      cache: 'no-store',
      credentials: 'same-origin',
      // A post under way goes on when the page is closed meanwhile.
      keepalive: true,
      signal: abort.signal,
    }).then((response) => {
      clearTimeout(timeout);
      state.inFlight = false;
      if (response.ok) {
        confirmed(entry);
      } else if (response.status >= 400 && response.status < 500 && response.status !== 408 &&
                 response.status !== 429) {
        // Refused as it is (a wrong study key, a line the server does not take): sending it
        // again will not help now. It stays in the browser and goes again on a later visit.
        state.refused = response.status;
      } else {
        retryLater(entry, state);
      }
      showStatus();
    }, () => {
      clearTimeout(timeout);
      state.inFlight = false;
      retryLater(entry, state);
      showStatus();
    });
  }

  function retryLater(entry, state) {
    state.failed = true;
    state.attempts++;
    const pause = Math.min(kLongestRetryMs, kFirstRetryMs * Math.pow(2, state.attempts - 1));
    state.timer = setTimeout(() => send(entry), pause * (0.75 + Math.random() / 2));
  }

  function confirmed(entry) {
    pending = pending.filter((r) => r.id !== entry.id);
    savePending();
    sending.delete(entry.id);
  }

  // ---- The record: POST records, each chunk once and in order, from the offset the server has.

  // A record's text in pieces of whole lines, none longer than a post takes (unless a line is).
  function linesInPosts(text) {
    const pieces = [];
    let piece = '';
    let size = 0;
    for (const line of text.split(/(?<=\n)/)) {
      const lineSize = bytesOf(line);
      if (piece && size + lineSize > kRecordPostBytes) {
        pieces.push(piece);
        piece = '';
        size = 0;
      }
      piece += line;
      size += lineSize;
    }
    if (piece) pieces.push(piece);
    return pieces;
  }

  function recordStateOf(entry) {
    if (!recordSending.has(entry.id)) {
      recordSending.set(entry.id, {attempts: 0, timer: 0, inFlight: false, refused: 0});
    }
    return recordSending.get(entry.id);
  }

  // The bytes the server says it holds: the chunks it has are dropped. False when what it holds
  // does not end where a chunk does (the page cannot send the rest from there).
  function recordConfirmed(entry, held) {
    while (entry.chunks.length > 0 && entry.offset + bytesOf(entry.chunks[0]) <= held) {
      entry.offset += bytesOf(entry.chunks.shift());
    }
    saveRecords();
    return entry.offset === held;
  }

  function sendRecord(entry) {
    const state = recordStateOf(entry);
    if (state.inFlight || state.refused || entry.chunks.length === 0) return;
    state.inFlight = true;
    clearTimeout(state.timer);
    // The chunks kept while the server could not be reached go together.
    let body = entry.chunks[0];
    let size = bytesOf(body);
    for (let i = 1; i < entry.chunks.length; i++) {
      const more = bytesOf(entry.chunks[i]);
      if (size + more > kRecordPostBytes) break;
      body += entry.chunks[i];
      size += more;
    }
    const abort = new AbortController();
    const timeout = setTimeout(() => abort.abort(), kPostTimeoutMs);
    observed.recordPosts++;
    fetch(new URL('records', location.href), {
      method: 'POST',
      headers: {
        'Content-Type': 'text/plain; charset=utf-8',
        'X-Study-Key': studyKey,
        'Idempotency-Key': entry.id,
        'X-Record-Offset': String(entry.offset),
      },
      body,
      cache: 'no-store',
      credentials: 'same-origin',
      keepalive: size <= kKeepaliveBytes,
      signal: abort.signal,
    }).then((response) => {
      clearTimeout(timeout);
      state.inFlight = false;
      const held = Number(response.headers.get('X-Record-Size'));
      const told = response.headers.has('X-Record-Size') && Number.isSafeInteger(held);
      if (response.ok || (response.status === 409 && told)) {
        // A 409 says where the server's bytes end: the page goes on from there if it is further.
        const before = entry.offset;
        const onFrom = recordConfirmed(entry, told ? held : entry.offset + size);
        if (onFrom && (response.ok || entry.offset > before)) {
          state.attempts = 0;
          sendRecord(entry);
        } else {
          state.refused = response.status;
        }
      } else if (response.status >= 400 && response.status < 500 && response.status !== 408 &&
                 response.status !== 429) {
        // Refused as it is: kept in the browser, and sent again on a later visit.
        state.refused = response.status;
      } else {
        retryRecordLater(entry, state);
      }
    }, () => {
      clearTimeout(timeout);
      state.inFlight = false;
      retryRecordLater(entry, state);
    });
  }

  function retryRecordLater(entry, state) {
    state.attempts++;
    const pause = Math.min(kLongestRetryMs, kFirstRetryMs * Math.pow(2, state.attempts - 1));
    state.timer = setTimeout(() => sendRecord(entry), pause * (0.75 + Math.random() / 2));
  }

  // The network is back: everything not yet confirmed goes at once.
  window.addEventListener('online', () => {
    pending.forEach(send);
    records.forEach(sendRecord);
  });

  // ---- What the subject reads about the results.

  function statusText() {
    if (pending.length === 0) return 'Your results have reached the lab.';
    const states = pending.map(stateOf);
    const refused = states.find((s) => s.refused);
    if (refused) {
      return 'The lab\'s server did not take the results (it answered ' + refused.refused +
             '). They are kept in this browser. Please save them below and send the file to ' +
             'the lab.';
    }
    if (states.some((s) => s.failed)) {
      return 'The lab\'s server cannot be reached just now. Your results are kept in this ' +
             'browser: this page keeps trying to send them, and sends them when you open it ' +
             'again later.';
    }
    return 'Sending your results to the lab\u2026 They are kept in this browser until the ' +
           'lab has them.';
  }

  let endShown = false;

  function showStatus() {
    if (!endShown) {
      showEarlier();
      return;
    }
    document.getElementById('sending').textContent = statusText();
    const keep = document.getElementById('keep');
    const trouble = pending.map(stateOf).some((s) => s.failed || s.refused);
    keep.hidden = !trouble;
    if (trouble) offerLines();
  }

  // The lines not yet confirmed, as the results file they belong in and as text to copy.
  let downloadUrl = null;
  function offerLines() {
    const link = document.getElementById('download');
    const lines = pending.map((r) => r.line).join('');
    const file = pending.length > 0 ? pending[pending.length - 1].file : 'results.tr5';
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([lines], {type: 'text/plain;charset=utf-8'}));
    link.href = downloadUrl;
    link.download = file;
    link.textContent = 'Save the results as ' + file;
    document.getElementById('line').value = lines;
  }

  function showEnd(failure) {
    endShown = true;
    fullscreenButton.hidden = true;
    const end = document.getElementById('end');
    if (failure) {
      end.querySelector('h1').textContent = 'The game has stopped.';
      const kept = pending.length > 0 ? ' Results the game had written are kept in this browser.'
                                      : '';
      document.getElementById('sending').textContent =
          'Something went wrong on this computer (' + failure + ').' + kept;
    }
    end.hidden = false;
    if (fullScreenElement()) {
      if (document.exitFullscreen) document.exitFullscreen();
      else if (document.webkitExitFullscreen) document.webkitExitFullscreen();
    }
    if (!failure) showStatus();
    else if (pending.length > 0) {
      document.getElementById('keep').hidden = false;
      offerLines();
    }
  }

  // Before the game: lines of an earlier visit that are still on their way.
  function showEarlier() {
    const earlier = document.getElementById('earlier');
    if (pending.length === 0) {
      earlier.hidden = true;
      return;
    }
    earlier.hidden = false;
    earlier.textContent = 'Results of an earlier game are kept in this browser and are being ' +
                          'sent to the lab.';
  }

  // ---- Starting: the fonts, then the program.

  function failedToLoad(what) {
    startButton.textContent = 'The game could not be loaded';
    const earlier = pending.length > 0 ? ' Results of an earlier game are kept in this browser.'
                                       : '';
    const note = document.createElement('p');
    note.textContent = 'The game could not be loaded (' + what + '). Please check the ' +
                       'connection and reload the page.' + earlier;
    intro.appendChild(note);
  }

  window.addEventListener('error', (event) => {
    if (running) {
      running = false;
      showEnd(event.message || 'an error in the page');
    }
  });

  function fetchBytes(name) {
    return fetch(name).then((response) => {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response.arrayBuffer();
    });
  }

  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = () => reject(new Error(name));
      document.head.appendChild(script);
    });
  }

  startButton.addEventListener('click', () => {
    askFullScreen();
    dismissIntro();
  });

  pending.forEach(send);
  records.forEach(sendRecord);
  showEarlier();

  Promise.all([loadScript('temiros.js'), ...kFonts.map(fetchBytes)]).then(([, ...fonts]) => {
    running = true;
    // Leaving the page during a game would lose it: the browser asks first.
    window.onbeforeunload = (event) => {
      event.preventDefault();
      event.returnValue = '';
      return '';
    };
    return window.TemirosProgram({
      station,
      preRun: [(module) => {
        module.FS.mkdir('/fonts');
        kFonts.forEach((name, i) => module.FS.writeFile('/fonts/' + name, new Uint8Array(fonts[i])));
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
  }).then(() => {
    startButton.disabled = false;
    startButton.textContent = 'Full screen and start';
  }, (error) => failedToLoad(error.message || String(error)));
})();
