// Pictures for the local stack, made on request: the promotion image of the "Globals"
// records and the icons of the book index, as PNG files, plus a small page for each
// video. Every request is kept in order (method and path), so a caller can see how the
// app fetched them.
//
//   const images = require('./images').server();   // an http.Server; images.requests
'use strict';

const http = require('http');
const zlib = require('zlib');

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

// A w x h RGB picture: `colour(x, y)` gives [r, g, b].
function png(w, h, colour) {
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; y++) {
    const row = y * (w * 3 + 1);
    raw[row] = 0; // no filter
    for (let x = 0; x < w; x++) raw.set(colour(x, y), row + 1 + x * 3);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function hue(n) {
  const h = (n * 47) % 360;
  const f = (k) => {
    const a = (k + h / 60) % 6;
    return Math.round(255 * (1 - 0.6 * Math.max(0, Math.min(a, 4 - a, 1))));
  };
  return [f(5), f(3), f(1)];
}

// A framed card: a border, a lighter inside and a band whose place tells the pictures apart.
function card(w, h, n) {
  const [r, g, b] = hue(n);
  return png(w, h, (x, y) => {
    if (x < 6 || y < 6 || x >= w - 6 || y >= h - 6) return [40, 40, 60];
    const band = Math.abs(y - (((n * 23) % (h - 30)) + 15)) < 10;
    return band ? [255, 255, 255] : [r, g, b];
  });
}

const PROMO = card(480, 320, 3);
const ICONS = new Map();

function icon(n) {
  if (!ICONS.has(n)) ICONS.set(n, card(180, 130, n));
  return ICONS.get(n);
}

// Pages a link in the app may open: the promotion, the video channel and social pages, and
// the store and maker pages `make run` gives the rate page.
const STAND_IN_PAGES = new Set([
  '/promo.html', '/channel.html', '/social.html', '/store.html', '/maker.html',
]);

function server() {
  const requests = [];
  const srv = http.createServer((req, res) => {
    requests.push(`${req.method} ${req.url}`);
    const iconMatch = /^\/ZUV\/icons\/video(\d{1,2})\.png$/.exec(req.url);
    const pageMatch = /^\/ZUV\/videos\/(\d{1,2})\.html$/.exec(req.url);
    if (req.method === 'GET' && req.url === '/promo.png') {
      res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': PROMO.length });
      res.end(PROMO);
    } else if (req.method === 'GET' && iconMatch) {
      const body = icon(Number(iconMatch[1]));
      res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': body.length });
      res.end(body);
    } else if (req.method === 'GET' && (pageMatch || STAND_IN_PAGES.has(req.url))) {
      const title = pageMatch ? `Video ${pageMatch[1]}` : req.url.slice(1, -5);
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end(`<!doctype html><title>${title}</title><h1>${title}</h1>\n`);
    } else {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  srv.requests = requests;
  return srv;
}

module.exports = { server, png };
