#!/usr/bin/env node
// Ends a local stack started by start.js with the same --dir: exactly the process named in
// its pid file, and only when that process is still the stack's start script.
//
//   node stop.js [--dir DIR]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

let dir = path.join(os.tmpdir(), 'fennick-stack');
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--dir' && i + 1 < argv.length) dir = path.resolve(argv[++i]);
  else {
    console.error(`stop.js: unknown argument ${argv[i]}`);
    process.exit(2);
  }
}

const pidFile = path.join(dir, 'stack.pid');
let pid;
try {
  pid = Number.parseInt(fs.readFileSync(pidFile, 'utf8').trim(), 10);
} catch (_) {
  console.log(`local stack: not running (no ${pidFile})`);
  process.exit(0);
}

// A stale pid file may name a process that has nothing to do with us now.
function isOurs(p) {
  try {
    const cmd = fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').split('\0');
    const cwd = fs.readlinkSync(`/proc/${p}/cwd`);
    const script = path.join(__dirname, 'start.js');
    return cmd.some((a) => path.resolve(cwd, a) === script);
  } catch (_) {
    return false;
  }
}

if (!Number.isInteger(pid) || pid <= 1 || !isOurs(pid)) {
  console.log('local stack: not running (stale pid file removed)');
  fs.rmSync(pidFile, { force: true });
  process.exit(0);
}

process.kill(pid, 'SIGTERM');
const deadline = Date.now() + 5000;
const timer = setInterval(() => {
  let alive = true;
  try {
    process.kill(pid, 0);
  } catch (_) {
    alive = false;
  }
  if (!alive || !isOurs(pid)) {
    clearInterval(timer);
    fs.rmSync(pidFile, { force: true });
    console.log(`local stack: stopped (pid ${pid})`);
  } else if (Date.now() > deadline) {
    clearInterval(timer);
    console.error(`local stack: pid ${pid} did not stop`);
    process.exit(1);
  }
}, 50);
