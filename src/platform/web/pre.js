// Runs before the game's main: the game's files are in the packed data at /data and /usr;
// progress and analytics live in the browser's own storage, mounted where the game looks.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['SHELFPOP_DATA_DIR'] = '/data';
  ENV['XDG_DATA_HOME'] = '/persist';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('shelfpop-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('shelfpop: could not read the saved progress: ' + err);
    removeRunDependency('shelfpop-store');
  });
  // The page's ?ads-config=FILE.json, from this site only; a file that does not come leaves
  // the game to say so (--ads-config names a missing file then).
  var adsConfig = new URLSearchParams(location.search).get('ads-config');
  if (adsConfig) {
    var url = new URL(adsConfig, location.href);
    if (url.origin !== location.origin) {
      console.error('shelfpop: ads-config: ' + adsConfig + ' is not on this site');
      return;
    }
    addRunDependency('shelfpop-ads-config');
    fetch(url.href, { cache: 'no-store' })
      .then(function (r) { return r.ok ? r.text() : Promise.reject(new Error('answered HTTP ' + r.status)); })
      .then(function (text) { FS.writeFile('/tmp/ads-config.json', text); })
      .catch(function (e) { console.error('shelfpop: ads-config: ' + url.href + ': ' + e.message); })
      .then(function () { removeRunDependency('shelfpop-ads-config'); });
  }
});

// One copy to the browser's storage at a time; a change meanwhile asks for one more after it.
Module['shelfpopSync'] = function () {
  var m = Module;
  if (m.shelfpopSyncing) { m.shelfpopSyncAgain = true; return; }
  m.shelfpopSyncing = true;
  FS.syncfs(false, function (err) {
    m.shelfpopSyncing = false;
    m.shelfpopSynced = (m.shelfpopSynced || 0) + 1;
    if (err) console.warn('shelfpop: could not save progress: ' + err);
    if (m.shelfpopSyncAgain) { m.shelfpopSyncAgain = false; m.shelfpopSync(); }
  });
};
