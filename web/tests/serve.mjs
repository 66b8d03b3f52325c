// Serves build/web/ on 127.0.0.1 for a browser, with what the browser tests
// fetch beside it: the committed replays (/replays/), input files
// (/inputs/) and a promotion site that answers each fault of a download
// (/fault/CASE/images/...).
//     node web/tests/serve.mjs [--port N]     (0 picks a free port)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const roots = {
    '/replays/': path.join(repo, 'tests', 'replays'),
    '/inputs/': path.join(here, 'inputs'),
    '/': path.join(repo, 'build', 'web'),
};
const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8', '.replay': 'text/plain; charset=utf-8',
};

// A JPEG whose header claims a picture far over the decoder's limit.
function jpegClaiming(width, height) {
    return Buffer.from([0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 0x08, height >> 8, height & 255, width >> 8, width & 255,
                        0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xd9]);
}

// A small PNG of one colour, for the site that answers well.
function png(width, height) {
    const crcTable = Array.from({length: 256}, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (bytes) => {
        let c = 0xffffffff;
        for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const chunk = (type, data) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(data.length, 0);
        head.write(type, 4, 'ascii');
        const tail = Buffer.alloc(4);
        tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
        return Buffer.concat([head, data, tail]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;  // bits
    header[9] = 2;  // RGB
    const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3, 0)].map((b, i) => i ? b.fill(0).map((_, j) => [240, 160, 40][j % 3]) : b));
    const pixels = zlib.deflateSync(Buffer.concat(Array(height).fill(row)));
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                          chunk('IDAT', pixels), chunk('IEND', Buffer.alloc(0))]);
}

// Each fault of the native download tests, as the site would answer it.
const faults = {
    missing: (req, res) => { res.writeHead(404); res.end('missing'); },
    500: (req, res) => { res.writeHead(500); res.end('broken'); },
    text: (req, res) => { res.writeHead(200, {'Content-Type': 'text/html'}); res.end('<html>not a picture</html>'); },
    giant: (req, res) => { res.writeHead(200, {'Content-Type': 'image/jpeg'}); res.end(jpegClaiming(60000, 60000)); },
    'to-file': (req, res) => { res.writeHead(302, {Location: 'file:///etc/passwd'}); res.end(); },
    'to-ftp': (req, res) => { res.writeHead(302, {Location: 'ftp://127.0.0.1/x.jpg'}); res.end(); },
    loop: (req, res) => { res.writeHead(302, {Location: req.url}); res.end(); },
    endless: (req, res) => {
        res.writeHead(200, {'Content-Type': 'image/jpeg'});
        const chunk = Buffer.alloc(64 * 1024, 0xff);
        let sent = 0;
        const more = () => {
            while (sent < 64 * 1024 * 1024 && res.write(chunk)) sent += chunk.length;
            if (sent >= 64 * 1024 * 1024) res.end();
        };
        res.on('drain', more);
        res.on('close', () => res.off('drain', more));
        more();
    },
    'too-long': (req, res) => { res.writeHead(200, {'Content-Type': 'image/jpeg', 'Content-Length': 8 * 1024 * 1024}); res.end(Buffer.alloc(16, 0xff)); },
    silent: () => {},
};

function sendFile(res, file) {
    fs.readFile(file, (error, body) => {
        if (error) {
            res.writeHead(404, {'Content-Type': 'text/plain'});
            res.end('not found');
            return;
        }
        res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
        res.end(body);
    });
}

export function serve(port = 0) {
    // The paths asked for, in order.
    const asked = [];
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://127.0.0.1');
        asked.push(url.pathname);
        const fault = /^\/fault\/([a-z0-9-]+)\//.exec(url.pathname);
        if (fault) {
            const answer = faults[fault[1]];
            if (fault[1] === 'ok') {
                res.writeHead(200, {'Content-Type': 'image/png'});
                return res.end(png(60, 40));
            }
            if (answer) return answer(req, res);
        }
        const prefix = Object.keys(roots).find((p) => url.pathname.startsWith(p));
        const root = roots[prefix];
        const relative = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
        const file = path.resolve(root, relative);
        // Nothing outside the served folders, whatever the path says.
        if (!file.startsWith(root + path.sep)) {
            res.writeHead(403);
            res.end();
            return;
        }
        sendFile(res, file);
    });
    // A silent answer never ends by itself; closing the server ends it.
    const sockets = new Set();
    server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
    return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve({
        server,
        asked,
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => { sockets.forEach((s) => s.destroy()); server.close(done); }),
    })));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const at = process.argv.indexOf('--port');
    const {url} = await serve(at > 0 ? Number(process.argv[at + 1]) : 8080);
    console.log(`Serving build/web/ at ${url} (Ctrl-C stops)`);
}
