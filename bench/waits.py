#!/usr/bin/env python3
"""Who waits on what in a build: the voluntary context switches of a recording made with

    perf record -e sched:sched_switch --call-graph dwarf,16384 -o waits.data quillory-build ...
    perf script -i waits.data -F comm,tid,time,event,trace,ip,sym,dso | bench/waits.py [ROWS]

counted by thread (the build's own thread is the first one recorded; every other one is a
worker) and by what the thread waited in: the C library's or kernel's waiting call and the first
frames of the program, Qt, libtidy or SQLite above it. Switches where the thread was still
runnable (taken off its core by the scheduler) are counted apart: they say how loaded the
machine was, not what the build waited for."""

import collections
import re
import sys

OURS = ("quillory", "libtidy", "libQt", "sqlite")


def blocks(lines):
    block = []
    for line in lines:
        line = line.rstrip("\n")
        if line:
            block.append(line)
        elif block:
            yield block
            block = []
    if block:
        yield block


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    waits = collections.Counter()
    voluntary = collections.Counter()
    preempted = collections.Counter()
    first = None
    for block in blocks(sys.stdin):
        head = re.match(r"\s*\S+\s+(\d+)\s+[\d.]+:.*prev_state=(\S+)", block[0])
        if not head:
            continue
        tid, state = int(head.group(1)), head.group(2)
        if first is None:
            first = tid
        who = "build" if tid == first else "worker"
        if state.startswith("R"):
            preempted[who] += 1
            continue
        voluntary[who] += 1
        frames = []
        for line in block[1:]:
            frame = re.match(r"\s*[0-9a-f]+ (.*) \((.*)\)$", line)
            if frame:
                frames.append((frame.group(1), frame.group(2)))
        user = [f for f in frames if "kernel" not in f[1]]
        if user:
            call = user[0][0]
        else:
            call = "kernel: " + " < ".join(f[0] for f in frames[2:5])
        ours = list(dict.fromkeys(f[0] for f in user if any(k in f[1] for k in OURS)))
        waits[(who, call + "  <=  " + " < ".join(o[:60] for o in ours[:3]))] += 1
    total = sum(voluntary.values())
    print(f"voluntary switches {total}: build thread {voluntary['build']}, workers {voluntary['worker']}; "
          f"preempted: build thread {preempted['build']}, workers {preempted['worker']}")
    for (who, what), n in waits.most_common(rows):
        print(f"{100.0 * n / max(total, 1):5.1f}% {n:5d} {who:6s} {what[:200]}")


if __name__ == "__main__":
    main()
