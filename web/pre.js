// The page's side of the game: options from the query string, saves in the browser's storage,
// pausing in the background, audio after the first touch, and the testing hook bfState().
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var SAVE_DIR = '/save';
  var FLAGS = { headless: 1, autoplay: 1, 'fixed-step': 1, debug: 1, 'consent-applies': 1 };

  // ?seed=1&autoplay=1&fixedStep=1&language=French -> --seed 1 --autoplay --fixed-step --language French
  function argumentsFromQuery(search) {
    var args = [];
    var hasData = false;
    new URLSearchParams(search).forEach(function (value, key) {
      var name = key.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); });
      if (name === 'data-dir') hasData = true;
      if (FLAGS[name]) {
        if (value === '' || value === '1' || value === 'true') args.push('--' + name);
      } else {
        args.push('--' + name, value);
      }
    });
    if (!hasData) args.push('--data-dir', SAVE_DIR);
    return args;
  }
  Module.arguments = argumentsFromQuery(location.search);
  Module.bfErrors = [];

  function notice(text) {
    var el = document.getElementById('notice');
    if (!el) return;
    el.textContent = text;
    el.hidden = false;
  }

  // Saves: the data folder is IndexedDB through the file system layer, read before the game
  // starts and written back after every save.
  var syncing = false, again = false, storageOk = true;
  function persist() {
    if (!storageOk) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        storageOk = false;
        notice('This browser keeps no saves: progress lasts until the page closes.');
      }
      if (again) { again = false; persist(); }
      Module.bfSynced = (Module.bfSynced || 0) + 1;
    });
  }
  Module.bfFilesChanged = persist;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(SAVE_DIR);
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, SAVE_DIR);
    } catch (e) {
      storageOk = false;
      notice('This browser keeps no saves: progress lasts until the page closes.');
      return;
    }
    addRunDependency('bf-saves');
    FS.syncfs(true, function (err) {
      if (err) {
        storageOk = false;
        notice('This browser keeps no saves: progress lasts until the page closes.');
      }
      removeRunDependency('bf-saves');
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  // The browser's language is the device's: the runtime sets LANG from navigator.languages.

  // Browsers start audio only after a gesture: the first touch, click or key resumes it.
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) {
    window.addEventListener(t, resumeAudio, { capture: true });
  });

  // A hidden tab pauses the flight and stops the sound; coming back shows the pause screen.
  document.addEventListener('visibilitychange', function () {
    if (!Module._bf_set_paused || !Module.calledRun) return;
    var ctx = audioContext();
    if (document.hidden) {
      Module._bf_set_paused(1);
      if (ctx) ctx.suspend();
    } else {
      Module._bf_set_paused(0);
      if (ctx) ctx.resume();
    }
  });

  // A phone's back gesture, which browsers report as the history going back, is the back key (as
  // Escape is). The page keeps one history entry of its own to catch it.
  if (window.history && history.pushState) {
    history.pushState({ bf: 1 }, '');
    window.addEventListener('popstate', function () {
      if (Module._bf_back && Module.calledRun) Module._bf_back();
      history.pushState({ bf: 1 }, '');
    });
  }

  // Leaving the page (a reload, a closed tab) is the app going to the background: the game saves.
  window.addEventListener('pagehide', function () {
    if (Module._bf_set_paused && Module.calledRun) Module._bf_set_paused(1);
  });

  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    // The runner's warnings go to stderr too; only errors are errors.
    if (/error/i.test(text)) { Module.bfErrors.push(text); console.error(text); } else console.warn(text);
  };
  Module.bfEnded = function (code) { Module.bfExitCode = code; };

  // The snapshot --state-out writes, as an object.
  window.bfState = function () {
    if (!Module.calledRun || !Module._bf_state_json) return null;
    return JSON.parse(UTF8ToString(Module._bf_state_json()));
  };
})();
