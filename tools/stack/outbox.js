#!/usr/bin/env node
// The local stand-in for delivering one-time codes: watches the "Users" table of the local
// table service and prints each new or changed code with its number, one line each:
//
//   outbox: +919876543210 code 4321
//
//   node outbox.js --settings DIR/settings.json     (the file start.js writes)
//   node outbox.js --endpoint http://127.0.0.1:PORT [--interval MS]
//
// Codes go to this process's standard output and nowhere else. It only ever talks to a
// table service on 127.0.0.1: any other endpoint is refused, so it cannot read a real cloud
// table. `start.js --outbox FILE` runs the same watcher inside the stack, writing to FILE.
'use strict';

const fs = require('fs');
const http = require('http');

const TABLE = 'Users';

// Only plain http on the loopback address, with a port.
function loopbackEndpoint(text) {
  let url;
  try {
    url = new URL(text);
  } catch (_) {
    return null;
  }
  if (url.protocol !== 'http:' || url.hostname !== '127.0.0.1' || !url.port) return null;
  if (url.pathname !== '/' || url.search || url.username || url.password) return null;
  return { host: '127.0.0.1', port: Number(url.port) };
}

// dynalite checks only the form of a signature, so the watcher carries a dummy one.
function scanPage(target, startKey) {
  const body = { TableName: TABLE, ProjectionExpression: 'username, otp' };
  if (startKey) body.ExclusiveStartKey = startKey;
  const payload = JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request(
      {
        host: target.host,
        port: target.port,
        method: 'POST',
        path: '/',
        headers: {
          'Content-Type': 'application/x-amz-json-1.0',
          'X-Amz-Target': 'DynamoDB_20120810.Scan',
          'X-Amz-Date': '20240101T000000Z',
          Authorization:
            'AWS4-HMAC-SHA256 Credential=OUTBOX/20240101/local/dynamodb/aws4_request, ' +
            'SignedHeaders=host;x-amz-date;x-amz-target, Signature=00',
          'Content-Length': Buffer.byteLength(payload),
        },
        timeout: 5000,
      },
      (res) => {
        let text = '';
        res.on('data', (d) => (text += d));
        res.on('end', () => {
          if (res.statusCode !== 200) return reject(new Error(`Scan answered ${res.statusCode}`));
          try {
            resolve(JSON.parse(text));
          } catch (err) {
            reject(err);
          }
        });
      },
    );
    req.on('timeout', () => req.destroy(new Error('Scan timed out')));
    req.on('error', reject);
    req.end(payload);
  });
}

async function scanAll(target) {
  const items = [];
  let startKey;
  do {
    const page = await scanPage(target, startKey);
    items.push(...(page.Items || []));
    startKey = page.LastEvaluatedKey;
  } while (startKey);
  return items;
}

// Starts watching; `write(line)` receives each line. Returns a function that stops it.
function watch({ endpoint, intervalMs = 500, write, onError = () => {} }) {
  const target = loopbackEndpoint(endpoint);
  if (!target) throw new Error(`refusing ${endpoint}: the outbox only watches http://127.0.0.1:PORT`);
  const seen = new Map(); // username -> the last otp text seen
  let timer = null;
  let stopped = false;
  const poll = async () => {
    try {
      for (const item of await scanAll(target)) {
        const name = item.username && item.username.S;
        const otp = item.otp && (item.otp.N !== undefined ? item.otp.N : item.otp.S);
        if (typeof name !== 'string' || otp === undefined) continue;
        if (seen.get(name) === otp) continue;
        seen.set(name, otp);
        // 0 is the cleared code after a finished sign-in: nothing to deliver.
        if (Number(otp) !== 0) write(`outbox: ${name} code ${otp}`);
      }
    } catch (err) {
      onError(err);
    }
    if (!stopped) timer = setTimeout(poll, intervalMs);
  };
  poll();
  return () => {
    stopped = true;
    if (timer) clearTimeout(timer);
  };
}

function main(argv) {
  let endpoint = null;
  let intervalMs = 500;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--endpoint' && i + 1 < argv.length) endpoint = argv[++i];
    else if (argv[i] === '--settings' && i + 1 < argv.length) {
      const settings = JSON.parse(fs.readFileSync(argv[++i], 'utf8'));
      endpoint = settings.tableServiceEndpoint;
    } else if (argv[i] === '--interval' && i + 1 < argv.length) intervalMs = Number(argv[++i]);
    else {
      console.error(`outbox.js: unknown argument ${argv[i]}`);
      process.exit(2);
    }
  }
  if (!endpoint) {
    console.error('outbox.js: give --settings FILE or --endpoint http://127.0.0.1:PORT');
    process.exit(2);
  }
  if (!loopbackEndpoint(endpoint)) {
    console.error(`outbox.js: refusing ${endpoint}: only a table service on 127.0.0.1 is watched`);
    process.exit(2);
  }
  if (!(intervalMs >= 50)) intervalMs = 500;
  let lastError = '';
  watch({
    endpoint,
    intervalMs,
    write: (line) => console.log(line),
    onError: (err) => {
      // Say it once, not every half second.
      if (err.message !== lastError) console.error(`outbox.js: ${err.message}`);
      lastError = err.message;
    },
  });
  console.error(`outbox.js: watching ${TABLE} at ${endpoint}; codes appear below`);
  for (const sig of ['SIGTERM', 'SIGINT', 'SIGHUP']) process.on(sig, () => process.exit(0));
}

module.exports = { watch, loopbackEndpoint };

if (require.main === module) main(process.argv.slice(2));
