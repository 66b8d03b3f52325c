// Starts the browser build: checks for WebGL 2, takes the saves' lock, reads
// the saves from IndexedDB, shows the download, then runs the game's main.
//
// Page parameters, for tests and benchmarks (anything else is ignored):
//   ?replay=NAME            plays replays/NAME.replay headless and prints its final state
//   ?scene=NAME&frames=N    starts in scene NAME; with &headless=1, runs N frames headless
//   ?input=NAME             plays the input file inputs/NAME.txt alongside the player
//   ?site=URL               takes the promotion pictures from another site
(function () {
    'use strict';

    // Drawing at a phone's full pixel ratio (3 and more) costs more than it shows.
    const kMaxPixelRatio = 2;
    const kSavesDir = '/saves';
    const kFilesDir = '/files';

    const page = {
        log: [],
        started: 0,
        firstFrame: 0,
        exitStatus: null,
        // How long main ran before it returned (a headless run is all of it).
        mainMs: 0,
        view: function () {
            return Module._bearblade_page_view ? JSON.parse(UTF8ToString(Module._bearblade_page_view())) : {};
        },
    };
    window.bearblade = page;

    function show(id) {
        ['loading', 'message'].forEach(function (other) { document.getElementById(other).hidden = other !== id; });
    }

    function stop(text) {
        document.getElementById('message-text').textContent = text;
        show('message');
    }

    function hasWebGL2() {
        try {
            return !!document.createElement('canvas').getContext('webgl2');
        } catch (e) {
            return false;
        }
    }

    const plainName = /^[A-Za-z0-9_]{1,64}$/;
    // The command line, and the files it names that are fetched first.
    function arguments_of(params) {
        const args = [];
        const files = [];
        const file = function (url) {
            files.push(url);
            return kFilesDir + '/' + url.replace(/\//g, '_');
        };
        const site = params.get('site');
        if (site && /^https?:\/\//.test(site)) args.push('--site', site);
        const replay = params.get('replay');
        // A replay plays from a fresh install of its own.
        if (replay && plainName.test(replay))
            return {args: args.concat(['--headless', '--replay', file('replays/' + replay + '.replay')]), files: files};
        args.push('--data-dir', kSavesDir);
        const input = params.get('input');
        if (input && plainName.test(input)) args.push('--input', file('inputs/' + input + '.txt'));
        const scene = params.get('scene');
        if (scene && plainName.test(scene)) args.push('--scene', scene);
        const frames = params.get('frames');
        if (frames && /^[0-9]{1,7}$/.test(frames)) args.push('--frames', frames);
        if (params.get('headless') === '1') args.push('--headless');
        return {args: args, files: files};
    }

    function capPixelRatio() {
        const ratio = Math.min(window.devicePixelRatio || 1, kMaxPixelRatio);
        Object.defineProperty(window, 'devicePixelRatio', {get: function () { return ratio; }, configurable: true});
    }

    function takeSavesLock() {
        // One tab at a time plays on the saves; the lock is held until the tab closes.
        if (!navigator.locks) return Promise.resolve(true);
        return new Promise(function (resolve) {
            navigator.locks.request('bearblade-saves', {ifAvailable: true}, function (lock) {
                resolve(!!lock);
                return lock ? new Promise(function () {}) : undefined;
            });
        });
    }

    function loadScript(src) {
        const script = document.createElement('script');
        script.src = src;
        script.onerror = function () { stop('The game could not be downloaded. Check the connection and reload the page.'); };
        document.body.appendChild(script);
    }

    function start(locked, run) {
        const fill = document.getElementById('fill');
        const status = document.getElementById('status');
        window.Module = {
            canvas: document.getElementById('canvas'),
            arguments: run.args,
            bearbladeSaves: {locked: locked, running: false, again: false, written: 0},
            print: function (line) {
                page.log.push(line);
                console.log(line);
            },
            printErr: function (line) {
                page.log.push(line);
                console.warn(line);
            },
            setStatus: function (text) {
                const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
                if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
                if (text) status.textContent = text.replace(/\s*\(.*\)$/, '…');
            },
            preRun: [function () {
                FS.mkdir(kSavesDir);
                FS.mount(IDBFS, {}, kSavesDir);
                Module.addRunDependency('saves');
                FS.syncfs(true, function (error) {
                    if (error) Module.bearbladeSavesError = String(error && error.message ? error.message : error);
                    Module.removeRunDependency('saves');
                });
                if (run.files.length) FS.mkdir(kFilesDir);
                run.files.forEach(function (url) {
                    Module.addRunDependency(url);
                    fetch(url).then(function (response) {
                        if (!response.ok) throw new Error('HTTP status ' + response.status);
                        return response.text();
                    }).then(function (text) {
                        FS.writeFile(kFilesDir + '/' + url.replace(/\//g, '_'), text);
                    }).catch(function (e) {
                        Module.printErr('bearblade: ' + url + ' could not be fetched: ' + e.message);
                    }).finally(function () { Module.removeRunDependency(url); });
                });
            }],
            onRuntimeInitialized: function () {
                // Saves the browser cannot give back stop the game as an
                // unreadable file does: it says why, exits with status 1 and,
                // as main never runs, writes nothing back over them.
                if (Module.bearbladeSavesError) {
                    Module.printErr('bearblade: cannot keep saved progress in ' + kSavesDir +
                                    ': the browser\'s storage (IndexedDB) could not be read: ' + Module.bearbladeSavesError);
                    stop('The saved progress cannot be read: the browser\'s storage (IndexedDB) did not give it back. ' +
                         'Nothing was changed; allow the site to store data and reload.');
                    page.exitStatus = 1;
                    return;
                }
                fill.style.width = '100%';
                page.started = performance.now();
                requestAnimationFrame(function () { page.firstFrame = performance.now(); });
                page.exitStatus = Module.callMain(Module.arguments);
                page.mainMs = performance.now() - page.started;
                if (page.exitStatus !== 0) {
                    const said = page.log.filter(function (line) { return line.startsWith('bearblade: '); });
                    stop(said.length ? said[said.length - 1].replace(/^bearblade: /, '') : 'The game stopped.');
                    return;
                }
                document.getElementById('loading').hidden = true;
            },
        };
        loadScript('bearblade.js');
    }

    const params = new URLSearchParams(window.location.search);
    if (!hasWebGL2()) {
        stop('This game draws with WebGL 2, which this browser does not offer (or has turned off). ' +
             'A recent Chrome, Firefox, Edge or Safari plays it.');
        return;
    }
    if ('serviceWorker' in navigator && !params.has('no-offline')) navigator.serviceWorker.register('sw.js');
    capPixelRatio();
    const run = arguments_of(params);
    takeSavesLock().then(function (locked) { start(locked, run); });
})();
