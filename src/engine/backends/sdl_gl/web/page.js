// The page's side of the browser back end, run before the game's module
// starts (emcc --pre-js): the program's arguments from the address, the
// player's profile in IndexedDB, sound that starts on the first touch, the
// page's visibility and the back gesture.
//
// Address parameters: ?seed=N&channel=NAME&ads=MODE&sdk-set=KEY=VALUE (any
// number) and ?script=URL, a scenario script fetched from the server and
// played in the page on the virtual clock (its output goes to the console).
// Measured runs, their figures on the console: ?exit-when-interactive and
// ?reloads=N (the start-up from the page's navigation, then level reloads),
// ?measure=full-wall|boosted-dig (frame times; the profile stays in memory,
// so the player's saved data is neither read nor changed).

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  const kProfile = '/profile';
  const kScript = '/scenario.scn';
  const query = new URLSearchParams(window.location.search);

  const args = ['--profile', kProfile, '--assets', '/assets'];
  for (const name of ['seed', 'channel', 'ads', 'reloads']) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  }
  for (const setting of query.getAll('sdk-set')) args.push('--sdk-set', setting);
  if (query.has('script')) args.push('--script', kScript);
  if (query.has('exit-when-interactive')) args.push('--exit-when-interactive');
  const measured = query.has('measure');
  if (measured) args.push('--measure-frames', query.get('measure'));
  Module.arguments = args;

  // Output lines go to the console (the browser test reads them there); the
  // log's lines (standard error) at their own level, so that the console's
  // errors are the game's errors.
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    if (text.startsWith('[info]')) console.info(text);
    else if (text.startsWith('[warning]')) console.warn(text);
    else console.error(text);
  };
  Module.canvas = document.getElementById('canvas');

  // The profile: loaded from IndexedDB before main runs, so the store opens
  // on the player's data; written back after each commit of the store.
  let persisting = false;
  let again = false;
  const persistProfile = function () {
    if (persisting) {
      again = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, (error) => {
      persisting = false;
      if (error) Module.ccall('drillhead_profile_not_saved', null, ['string'], [String(error)]);
      if (again) {
        again = false;
        persistProfile();
      }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(kProfile);
    if (!measured) {
      FS.mount(IDBFS, {}, kProfile);
      Module.persistProfile = persistProfile;
      addRunDependency('profile');
      FS.syncfs(true, (error) => {
        if (error) console.error('drillhead: the saved profile could not be read: ' + error);
        removeRunDependency('profile');
      });
    }
    if (query.has('script')) {
      addRunDependency('script');
      fetch(query.get('script'))
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.text();
        })
        .then((text) => FS.writeFile(kScript, text))
        .catch((error) => console.error('drillhead: the script cannot be fetched: ' + error))
        .finally(() => removeRunDependency('script'));
    }
  });

  // Browsers start audio only after a gesture; Chromium counts a finger's
  // lift (not its landing), a click or a key. Every audio context the game
  // makes is resumed on the first of those.
  const contexts = [];
  Module.audioContexts = contexts;  // for a look from the console or a test
  const BaseContext = window.AudioContext || window.webkitAudioContext;
  if (BaseContext) {
    window.AudioContext = class extends BaseContext {
      constructor(...options) {
        super(...options);
        contexts.push(this);
      }
    };
    const resume = () => {
      for (const context of contexts) if (context.state === 'suspended') context.resume();
    };
    for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
      window.addEventListener(type, resume, {capture: true});
    }
  }

  // Hidden: the game stops and commits its store; the frames stop anyway.
  const hidden = (isHidden) => {
    if (Module.calledRun) Module._drillhead_page_hidden(isHidden ? 1 : 0);
  };
  document.addEventListener('visibilitychange', () => hidden(document.hidden));
  window.addEventListener('pagehide', () => hidden(true));
  window.addEventListener('pageshow', () => hidden(document.hidden));

  // The back gesture comes as a step back in the history: one extra entry
  // catches it, and it becomes the game's back key, until the game ends.
  let ended = false;
  history.pushState({drillhead: true}, '');
  window.addEventListener('popstate', () => {
    if (ended) return;
    history.pushState({drillhead: true}, '');
    if (Module.calledRun) Module._drillhead_back();
  });

  Module.onGameEnded = (code) => {
    ended = true;
    document.body.classList.add('ended');
    console.log('drillhead: the game has ended (' + code + ')');
  };
  Module.onAbort = (what) => {
    document.body.classList.add('failed');
    console.error('drillhead: the game stopped: ' + what);
  };
})();
