#!/usr/bin/env python3
"""Writes this project's own MC6809 vectors, in the format of ../cpu-vectors, for what the
reference set leaves out: TFR and EXG for every postbyte, and SWI2 and SWI3. The results are
computed here from the processor's rules, not by the emulator:

- TFR r1,r2 moves 16 bits: r1 reads as itself when 16-bit (PC: the next instruction), as
  $FF:r for A and B, as r:r for CC and DP, and as $FFFF for a code that names no register
  (6, 7, $C-$F); r2 takes the value, an 8-bit r2 its low byte, a code without a register
  nothing. 6 cycles.
- EXG r1,r2: r1 reads as in TFR; r2 reads as itself when 16-bit, as $FF:r for all four 8-bit
  registers, as $FFFF for no register; r2 takes r1's value, then r1 takes r2's. 8 cycles.
- SWI2 and SWI3 stack PC, U, Y, X, DP, B, A and CC with E set, leave I and F as they are and
  load PC from $FFF4 (SWI2) or $FFF2 (SWI3). 20 cycles.

Run it from anywhere; it rewrites the .jsonl files beside it (the same ones every time)."""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = {0: "D", 1: "X", 2: "Y", 3: "U", 4: "S", 5: "PC", 8: "A", 9: "B", 10: "CC", 11: "DP"}
WIDE = {0, 1, 2, 3, 4, 5}
KEYS = {1: "x", 2: "y", 3: "u", 4: "s", 5: "pc", 8: "a", 9: "b", 10: "cc", 11: "dp"}


def get(regs, code):
    return (regs["a"] << 8) | regs["b"] if code == 0 else regs[KEYS[code]]


def put(regs, code, value):
    if code not in NAMES:
        return
    if code == 0:
        regs["a"], regs["b"] = value >> 8, value & 0xFF
    else:
        regs[KEYS[code]] = value if code in WIDE else value & 0xFF


def read(regs, code, doubled):
    if code not in NAMES:
        return 0xFFFF
    if code in WIDE:
        return get(regs, code)
    v = get(regs, code)
    return (v << 8 | v) if doubled and code >= 10 else 0xFF00 | v


def random_regs(rng, pc, s=None):
    regs = {k: rng.randrange(0x10000) for k in ("x", "y", "u", "s")}
    regs.update(a=rng.randrange(256), b=rng.randrange(256), dp=rng.randrange(256),
                cc=rng.randrange(256), pc=pc)
    if s is not None:
        regs["s"] = s
    return regs


def state(regs, ram):
    return dict(regs, ram=[[a, v] for a, v in sorted(ram.items())])


def transfer(rng, exg, postbyte):
    pc = rng.randrange(0xDFFE)
    regs = random_regs(rng, pc)
    ram = {pc: 0x1E if exg else 0x1F, pc + 1: postbyte}
    out = dict(regs, pc=pc + 2)
    first, second = postbyte >> 4, postbyte & 0xF
    v1 = read(out, first, True)
    if exg:
        v2 = read(out, second, False)
        put(out, second, v1)
        put(out, first, v2)
    else:
        put(out, second, v1)
    name = "%s %s,%s" % ("EXG" if exg else "TFR", NAMES.get(first, "$%X" % first),
                         NAMES.get(second, "$%X" % second))
    return {"name": "own %02x %s" % (postbyte, name), "initial": state(regs, ram),
            "final": state(out, ram), "cycles": 8 if exg else 6}


def software_interrupt(rng, which, n):
    prefix, vector = (0x10, 0xFFF4) if which == 2 else (0x11, 0xFFF2)
    pc = rng.randrange(0x0100, 0x6000)
    s = rng.randrange(0x7000, 0xE000)
    regs = random_regs(rng, pc, s)
    target = rng.randrange(0x10000)
    stack = {s - 12 + i: rng.randrange(256) for i in range(12)}
    ram = dict(stack)
    ram.update({pc: prefix, pc + 1: 0x3F, vector: target >> 8, vector + 1: target & 0xFF})
    cc = regs["cc"] | 0x80
    ret = pc + 2
    frame = [cc, regs["a"], regs["b"], regs["dp"], regs["x"] >> 8, regs["x"] & 0xFF,
             regs["y"] >> 8, regs["y"] & 0xFF, regs["u"] >> 8, regs["u"] & 0xFF, ret >> 8, ret & 0xFF]
    after = dict(ram)
    after.update({s - 12 + i: v for i, v in enumerate(frame)})
    out = dict(regs, s=s - 12, pc=target, cc=cc)
    return {"name": "own SWI%d #%d" % (which, n), "initial": state(regs, ram),
            "final": state(out, after), "cycles": 20}


def write(name, cases):
    with open(os.path.join(HERE, name), "w") as f:
        for c in cases:
            f.write(json.dumps(c, separators=(",", ":")) + "\n")


def main():
    rng = random.Random(6809)
    write("tfr.jsonl", [transfer(rng, False, p) for p in range(256)])
    write("exg.jsonl", [transfer(rng, True, p) for p in range(256)])
    write("swi2.jsonl", [software_interrupt(rng, 2, n) for n in range(25)])
    write("swi3.jsonl", [software_interrupt(rng, 3, n) for n in range(25)])


if __name__ == "__main__":
    main()
