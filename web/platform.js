// The page's side of the browser build's platform files: downloads through
// fetch (engine/net/web_http_client.cpp) and the saves kept in IndexedDB
// (engine/store/web_saves.cpp). Linked into bearblade.js with --js-library.
mergeInto(LibraryManager.library, {
    $bearbladeTransfers: {},

    bearblade_http_get__deps: ['$bearbladeTransfers'],
    bearblade_http_get: function (client, id, urlPointer, maxBytes, connectMs, totalMs) {
        var url = UTF8ToString(urlPointer);
        var key = client + ':' + id;
        var controller = new AbortController();
        var transfer = {controller: controller, client: client, timers: []};
        bearbladeTransfers[key] = transfer;
        var finish = function (status, bytes, error, finalUrl) {
            if (bearbladeTransfers[key] !== transfer) return;
            delete bearbladeTransfers[key];
            transfer.timers.forEach(clearTimeout);
            controller.abort();
            var body = 0, size = 0;
            if (bytes) {
                size = bytes.length;
                body = _malloc(Math.max(size, 1));
                HEAPU8.set(bytes, body);
            }
            var text = function (s) {
                var size = lengthBytesUTF8(s) + 1;
                var at = _malloc(size);
                stringToUTF8(s, at, size);
                return at;
            };
            var errorText = text(error), finalText = text(finalUrl || '');
            Module['_bearblade_http_arrived'](client, id, status, finalText, body, size, errorText);
            _free(errorText);
            _free(finalText);
            if (body) _free(body);
        };
        var giveUp = function (why) { return function () { finish(0, null, why); }; };
        transfer.timers.push(setTimeout(giveUp('connection timed out after ' + connectMs + ' ms'), connectMs));
        transfer.timers.push(setTimeout(giveUp('transfer timed out after ' + totalMs + ' ms'), totalMs));
        var overLimit = 'response over the limit of ' + maxBytes + ' bytes';
        fetch(url, {signal: controller.signal, credentials: 'omit', cache: 'no-store', redirect: 'follow'})
            .then(function (response) {
                clearTimeout(transfer.timers[0]);
                if (!response.ok) return finish(response.status, null, '', response.url);
                var said = Number(response.headers.get('Content-Length'));
                if (said > maxBytes) return finish(0, null, overLimit);
                // A body without a length, or longer than it said, stops at the limit.
                var reader = response.body.getReader();
                var chunks = [], received = 0;
                var pump = function () {
                    return reader.read().then(function (part) {
                        if (part.done) {
                            var bytes = new Uint8Array(received), at = 0;
                            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
                            return finish(response.status, bytes, '', response.url);
                        }
                        received += part.value.length;
                        if (received > maxBytes) return finish(0, null, overLimit);
                        chunks.push(part.value);
                        return pump();
                    });
                };
                return pump();
            })
            .catch(function (e) { finish(0, null, 'download failed: ' + (e && e.message ? e.message : String(e))); });
    },

    bearblade_http_cancel__deps: ['$bearbladeTransfers'],
    bearblade_http_cancel: function (client, id) {
        var transfer = bearbladeTransfers[client + ':' + id];
        if (!transfer) return;
        delete bearbladeTransfers[client + ':' + id];
        transfer.timers.forEach(clearTimeout);
        transfer.controller.abort();
    },

    bearblade_http_cancel_all__deps: ['$bearbladeTransfers'],
    bearblade_http_cancel_all: function (client) {
        Object.keys(bearbladeTransfers).forEach(function (key) {
            var transfer = bearbladeTransfers[key];
            if (transfer.client !== client) return;
            delete bearbladeTransfers[key];
            transfer.timers.forEach(clearTimeout);
            transfer.controller.abort();
        });
    },

    // One write-back at a time; one asked for meanwhile runs after it, so
    // IndexedDB always holds at least what was flushed before the last
    // finished write-back began.
    bearblade_write_back_saves: function () {
        var saves = Module['bearbladeSaves'];
        if (!saves) return;
        if (saves.running) {
            saves.again = true;
            return;
        }
        saves.running = true;
        var done = function (error) {
            if (error) err('saves: writing back to IndexedDB failed: ' + error);
            else saves.written += 1;
            if (saves.again) {
                saves.again = false;
                FS.syncfs(false, done);
            } else {
                saves.running = false;
            }
        };
        FS.syncfs(false, done);
    },

    bearblade_holds_saves_lock: function () {
        var saves = Module['bearbladeSaves'];
        return saves && saves.locked ? 1 : 0;
    },
});
