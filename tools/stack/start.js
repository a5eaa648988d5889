#!/usr/bin/env node
// Starts the local back-end on 127.0.0.1, each service on a free port:
//   - dynalite (table service) with the app's tables and seed records
//   - a server-time endpoint answering {"statusCode":200,"body":<ms>}
//   - s3rver (object storage) with one bucket
//   - a picture server (images.js): the promotion image and the book index's icons
// and writes a settings file pointing the app at them (plain http, dummy keys).
//
//   node start.js [--dir DIR] [--exit-with-parent] [--outbox FILE]
//
// --outbox FILE also runs the code outbox (outbox.js) inside the stack: each new one-time
// code in the "Users" table is appended to FILE (made private to the user) with its number.
//
// DIR (default: a "fennick-stack" folder in the system's temporary folder) receives
// settings.json, stack.pid and the object store's files. The settings file appears only
// once every service answers, so a caller can wait for it. `node stop.js --dir DIR` ends
// this process, and with it everything it started.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const dynalite = require('dynalite');
const S3rver = require('s3rver');

const HOST = '127.0.0.1';
const APP_ID = 'com.quenlark.Fennick';
const BUCKET = 'fennick-local';
// The maker's two web sites as the book index writes them; the app takes them off and puts
// its content server in front instead (here the picture server).
const SITE_PREFIXES = ['https://site-one.test/ZUV/', 'https://site-two.test/ZUV/'];
const BOOK_COUNT = 20;

// Twenty videos of the listing's class, indexes 10, 20, ... 200 (the newest highest).
function bookIndexSeed() {
  const items = [];
  for (let n = 1; n <= BOOK_COUNT; n++)
    items.push({
      class: { S: 'BooksTodPublished' },
      index: { N: String(n * 10) },
      objectId: { S: `localBook${n}` },
      title: { S: `Video ${n}` },
      bookType: { S: 'video' },
      category: { S: 'Videos' },
      language: { S: 'en' },
      description: { S: `Local video number ${n}` },
      bookUrl: { S: `${SITE_PREFIXES[0]}videos/${n}.html` },
      bookIcon: { S: `${SITE_PREFIXES[n % 2]}icons/video${n}.png` },
      fullname: { S: 'Local Author' },
      ratingVal: { N: String(3 * n) },
      numUsersRated: { N: String(n) },
      downloadCount: { N: String(100 + n) },
      minReaderVersion: { S: '1' },
      bookVersion: { N: '1' },
      isFeatured: { BOOL: n === 1 },
      isFree: { BOOL: true },
    });
  return items;
}

// "{{images}}" in a seed text stands for the picture server's origin.
function fillIn(value, images) {
  if (typeof value === 'string') return value.split('{{images}}').join(images);
  if (Array.isArray(value)) return value.map((v) => fillIn(v, images));
  if (value && typeof value === 'object')
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, fillIn(v, images)]));
  return value;
}

function parseArgs(argv) {
  const args = {
    dir: path.join(os.tmpdir(), 'fennick-stack'),
    exitWithParent: false,
    outbox: null,
  };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--dir' && i + 1 < argv.length) args.dir = path.resolve(argv[++i]);
    else if (argv[i] === '--exit-with-parent') args.exitWithParent = true;
    else if (argv[i] === '--outbox' && i + 1 < argv.length) args.outbox = path.resolve(argv[++i]);
    else {
      console.error(`start.js: unknown argument ${argv[i]}`);
      process.exit(2);
    }
  }
  return args;
}

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, HOST, () => resolve(server.address().port));
  });
}

// dynalite checks only the shape of the signature, so set-up requests carry a dummy one.
function tableCall(port, operation, body) {
  const payload = JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request(
      {
        host: HOST,
        port,
        method: 'POST',
        path: '/',
        headers: {
          'Content-Type': 'application/x-amz-json-1.0',
          'X-Amz-Target': `DynamoDB_20120810.${operation}`,
          'X-Amz-Date': '20240101T000000Z',
          Authorization:
            'AWS4-HMAC-SHA256 Credential=LOCAL/20240101/local/dynamodb/aws4_request, ' +
            'SignedHeaders=host;x-amz-date;x-amz-target, Signature=00',
          'Content-Length': Buffer.byteLength(payload),
        },
      },
      (res) => {
        let text = '';
        res.on('data', (d) => (text += d));
        res.on('end', () =>
          res.statusCode === 200
            ? resolve(JSON.parse(text))
            : reject(new Error(`${operation}: ${res.statusCode} ${text}`)),
        );
      },
    );
    req.on('error', reject);
    req.end(payload);
  });
}

function serverTime(req, res) {
  if (req.method === 'GET' && req.url.endsWith('/qk-getservertime')) {
    res.writeHead(200, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify({ statusCode: 200, body: Date.now() }));
  } else {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found\n');
  }
}

function writeAtomically(file, text) {
  const tmp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(tmp, text, { mode: 0o600 });
  fs.renameSync(tmp, file);
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  fs.mkdirSync(args.dir, { recursive: true, mode: 0o700 });
  const pidFile = path.join(args.dir, 'stack.pid');
  const settingsFile = path.join(args.dir, 'settings.json');
  fs.rmSync(settingsFile, { force: true });
  writeAtomically(pidFile, `${process.pid}\n`);

  const tables = dynalite({ createTableMs: 0, deleteTableMs: 0, updateTableMs: 0 });
  const tablePort = await listen(tables);
  for (const def of JSON.parse(fs.readFileSync(path.join(__dirname, 'tables.json'), 'utf8')))
    await tableCall(tablePort, 'CreateTable', {
      ...def,
      ProvisionedThroughput: { ReadCapacityUnits: 5, WriteCapacityUnits: 5 },
    });
  const images = require('./images').server();
  const imagePort = await listen(images);
  const imageOrigin = `http://${HOST}:${imagePort}`;

  const seed = fillIn(
    JSON.parse(fs.readFileSync(path.join(__dirname, 'seed.json'), 'utf8')),
    imageOrigin,
  );
  seed.BookIndex = bookIndexSeed();
  for (const [table, items] of Object.entries(seed))
    for (const item of items) await tableCall(tablePort, 'PutItem', { TableName: table, Item: item });

  const time = http.createServer(serverTime);
  const timePort = await listen(time);

  const storeDir = path.join(args.dir, 'objects');
  fs.mkdirSync(storeDir, { recursive: true });
  // s3rver checks header signatures (Signature Version 2 with an x-amz-date header, the
  // form the app's object storage client sends) against its fixed key pair.
  const objects = new S3rver({
    address: HOST,
    port: 0,
    directory: storeDir,
    silent: true,
    configureBuckets: [{ name: BUCKET }],
  });
  const { port: objectPort } = await objects.run();

  const settings = {
    awsddbAccessKeyId: 'AKIDLOCALSTACK000000',
    awsddbSecret: 'localstackdummysecretkey0000000000000000',
    awsddbRegion: 'ap-southeast-1',
    appId: 'local-app-id',
    apiKey: 'local-api-key',
    tableServiceEndpoint: `http://${HOST}:${tablePort}`,
    serverTimeUrl: `http://${HOST}:${timePort}/local/qk-getservertime`,
    objectStorageEndpoint: `http://${HOST}:${objectPort}`,
    objectStorageBucket: BUCKET,
    AWS_Access_Key_ID: 'S3RVER',
    AWS_Secret_Key: 'S3RVER',
    appName: APP_ID,
    contentServer: imageOrigin,
    sitePrefix1: SITE_PREFIXES[0],
    sitePrefix2: SITE_PREFIXES[1],
    videoChannelLink: `${imageOrigin}/channel.html`,
    socialPageLink: `${imageOrigin}/social.html`,
    // The records' file key: a dummy for the local stack only.
    activationfilekey: 'localstackfkey',
  };
  if (args.outbox) {
    fs.writeFileSync(args.outbox, '', { mode: 0o600, flag: 'a' });
    require('./outbox').watch({
      endpoint: settings.tableServiceEndpoint,
      write: (line) => fs.appendFileSync(args.outbox, line + '\n'),
    });
  }
  writeAtomically(settingsFile, JSON.stringify(settings, null, 2) + '\n');

  console.log(`local stack: pid ${process.pid}`);
  console.log(`  table service   ${settings.tableServiceEndpoint}`);
  console.log(`  server time     ${settings.serverTimeUrl}`);
  console.log(`  object storage  ${settings.objectStorageEndpoint} (bucket ${BUCKET})`);
  console.log(`  pictures        ${imageOrigin}`);
  console.log(`  settings        ${settingsFile}`);
  if (args.outbox) console.log(`  code outbox     ${args.outbox}`);
  console.log(`  stop with: node ${path.join(__dirname, 'stop.js')} --dir ${args.dir}`);

  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    fs.rmSync(settingsFile, { force: true });
    try {
      if (fs.readFileSync(pidFile, 'utf8').trim() === String(process.pid)) fs.rmSync(pidFile);
    } catch (_) {
      // already gone
    }
    // Servers may hold keep-alive connections; do not wait for them.
    process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  process.on('SIGHUP', stop);
  if (args.exitWithParent) {
    const parent = process.ppid;
    setInterval(() => {
      if (process.ppid !== parent) stop();
    }, 500).unref();
    // Keep running even with the interval unref'd: the servers hold the loop open.
  }
}

main().catch((err) => {
  console.error(`local stack: failed to start: ${err.message}`);
  process.exit(1);
});
