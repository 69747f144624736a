// Processor time from /proc: the processes of a tree and their CPU seconds.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';

const ticksPerSecond = Number(spawnSync('getconf', ['CLK_TCK']).stdout.toString()) || 100;

// User and system seconds in the text of a process's or thread's stat file.
export function statCpuSeconds(stat) {
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

// Every process under rootPid, itself included, with its own CPU seconds so far.
export function processTree(rootPid) {
  const children = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    cpu.set(Number(entry), statCpuSeconds(stat));
  }
  const tree = [];
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    tree.push({ pid, cpu: cpu.get(pid) || 0 });
    stack.push(...(children.get(pid) || []));
  }
  return tree;
}

// CPU seconds (user and system) of a process and its descendants.
export function treeCpuSeconds(rootPid) {
  return processTree(rootPid).reduce((total, p) => total + p.cpu, 0);
}
