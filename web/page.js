// Brivolt's page: loads the game behind a progress bar, keeps the canvas full-screen, starts the sound
// on the first tap, tells the game when the page is hidden, shares the game's pictures, and installs
// the offline worker.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const status = loading.querySelector('.status');

  function setProgress(fraction, text) {
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text !== undefined) status.textContent = text;
  }

  function fail(message) {
    console.error('[error] ' + message);
    loading.classList.remove('done');
    loading.classList.add('failed');
    status.textContent = message;
  }

  // ---- No scrolling, zooming or text selection: every gesture belongs to the game.
  const stop = (event) => event.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('wheel', (event) => { if (event.ctrlKey) event.preventDefault(); }, { passive: false });

  // ---- Sound: browsers keep audio silent until a gesture, so every tap resumes it until it runs.
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  let soundStarted = false;
  function startSound() {
    const context = audioContext();
    if (!context || document.hidden) return;
    if (context.state === 'running') {
      soundStarted = true;
      return;
    }
    context.resume().then(() => { soundStarted = true; }, () => {});
  }

  // ---- Storage: ask once, from a gesture, that the browser keeps our progress through storage pressure.
  function askPersistentStorageOnce() {
    const key = 'brivolt.persist-asked';
    try {
      if (window.localStorage.getItem(key)) return;
      window.localStorage.setItem(key, '1');
    } catch (e) {
      return;  // no storage at all; the game already said so
    }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(
        (granted) => console.log('[info] Persistent storage ' + (granted ? 'granted' : 'not granted')),
        () => {});
    }
  }

  function onGesture() {
    if (!soundStarted) startSound();
    askPersistentStorageOnce();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  }

  // ---- Hidden page: the run pauses, the sound stops; both come back when the page does.
  let reportedVisible = true;
  function reportVisibility(visible) {
    if (visible === reportedVisible) return;
    reportedVisible = visible;
    if (window.Module && Module._brivolt_page_visibility) Module._brivolt_page_visibility(visible ? 1 : 0);
    const context = audioContext();
    if (context) {
      if (!visible) context.suspend().catch(() => {});
      else if (soundStarted) context.resume().catch(() => {});
    }
  }
  document.addEventListener('visibilitychange', () => reportVisibility(!document.hidden));
  window.addEventListener('pagehide', () => reportVisibility(false));
  window.addEventListener('pageshow', () => reportVisibility(!document.hidden));

  // ---- Sharing: the game stages a picture and a text (src/platform/backend/web/WebShareSheet.cpp).
  // They go out through the Web Share API where the browser shares files; it needs a user gesture,
  // so they go at once while the share tap still counts as one, or else with the next tap. Where
  // files cannot be shared the picture is downloaded and the text copied.
  let stagedShare = null;

  function sharesFile(file) {
    try {
      return !!(navigator.share && navigator.canShare && navigator.canShare({ files: [file] }));
    } catch (e) {
      return false;
    }
  }

  function downloadAndCopy(share) {
    const url = URL.createObjectURL(share.file);
    const link = document.createElement('a');
    link.href = url;
    link.download = share.file.name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(share.text).then(
        () => console.log('[info] Picture downloaded, invitation copied'),
        (e) => console.warn('[warning] Picture downloaded; the invitation was not copied: ' + (e && e.name)));
    } else {
      console.warn('[warning] Picture downloaded; this page cannot copy the invitation');
    }
  }

  function sendShare() {
    const share = stagedShare;
    stagedShare = null;
    if (!share) return;
    if (!sharesFile(share.file)) {
      downloadAndCopy(share);
      return;
    }
    navigator.share({ files: [share.file], text: share.text }).then(
      () => console.log('[info] Shared'),
      (e) => {
        if (e && e.name === 'NotAllowedError') {
          stagedShare = share;  // the gesture had run out: the next tap sends it
          console.log('[info] Tap to share');
        } else if (!(e && e.name === 'AbortError')) {
          console.warn('[warning] Sharing failed (' + (e && e.name) + '); downloading instead');
          downloadAndCopy(share);
        }
      });
  }

  function stageShare(bytes, name, type, text) {
    stagedShare = { file: new File([bytes], name, { type: type }), text: text };
    const gesture = navigator.userActivation ? navigator.userActivation.isActive : true;
    if (gesture) sendShare();
    else console.log('[info] Tap to share');
  }
  window.addEventListener('pointerup', () => { if (stagedShare) sendShare(); }, { capture: true, passive: true });

  // ---- Offline play: the worker keeps this build's files once they have loaded.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('[warning] No offline play: ' + e));
    });
  }

  // ---- Loading: the program and its data are fetched here so the bar can follow them.
  async function fetchWithProgress(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ' answered HTTP ' + response.status);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      onBytes(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(received);
    let offset = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, offset);
      offset += chunk.length;
    }
    return bytes.buffer;
  }

  async function start() {
    const listing = await (await fetch('files.json', { cache: 'no-cache' })).json();
    const names = listing.load;
    const total = names.reduce((sum, name) => sum + (listing.files[name] || 0), 0) || 1;
    let loaded = 0;
    const loadedFiles = {};
    setProgress(0, 'Loading…');
    await Promise.all(names.map(async (name) => {
      loadedFiles[name] = await fetchWithProgress(name, (n) => {
        loaded += n;
        setProgress(loaded / total);
      });
    }));
    setProgress(1, 'Starting…');

    // Files of the page the game reads too (its interface font): put into its file system before main().
    const mounts = listing.mount || {};
    const mountPageFiles = () => {
      for (const [name, where] of Object.entries(mounts)) {
        const slash = where.lastIndexOf('/');
        Module.FS_createPath('/', where.slice(1, slash), true, true);
        Module.FS_createDataFile(where.slice(0, slash), where.slice(slash + 1), new Uint8Array(loadedFiles[name]),
          true, false, false);
      }
    };

    window.Module = {
      canvas: canvas,
      wasmBinary: loadedFiles['brivolt.wasm'],
      // The packed content was fetched above; the program takes it from here instead of fetching again.
      getPreloadedPackage: (name) => loadedFiles[name.split('/').pop()] || null,
      preRun: [mountPageFiles],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => fail('The game stopped: ' + what),
      brivoltShare: stageShare,
      postRun: [() => {
        loading.classList.add('done');
        reportVisibility(!document.hidden);
      }],
    };
    const script = document.createElement('script');
    script.src = 'brivolt.js';
    script.onerror = () => fail('The game could not be loaded.');
    document.body.appendChild(script);
  }

  window.addEventListener('error', (event) => {
    if (!loading.classList.contains('done')) fail('The game could not start: ' + event.message);
  });
  start().catch((e) => fail('Loading failed: ' + (e && e.message ? e.message : e) + '. Check the connection and reload.'));
})();
