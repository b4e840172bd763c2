// Under node (the tests' headless runs, started in the build folder, where the
// packed data is read from) the machine's files are reached under /host, so
// that `--dump /host/tmp/run.json` writes a real file.
if (typeof window === 'undefined' && typeof process === 'object') {
  Module['preRun'] = (Module['preRun'] || []).concat([() => {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
  }]);
}
