#!/usr/bin/env python3
"""Survey of the verdicts of a run: reads the report and the JSON document of
the same run and checks that
  - every problem whose report carries a failed-check message has the outcome
    "fails a check", and every problem with that outcome has a failing check;
  - the flexure ratio of each problem with results equals the largest
    ULT. MOMENT REQD. / ULT. MOMENT FURN. over the stations its report prints,
    to within 0.2 percent;
and counts the outcomes, the failing checks and the designs that fail
minimum_steel.

usage: verdict_survey.py REPORT JSON
"""
import collections
import json
import re
import sys

FAILED = [
    "**** ULTIMATE MOMENT FURNISHED IS LESS THAN ULTIMATE MOMENT REQUIRED",
    "**** ULTIMATE MOMENT FURNISHED IS LESS THAN 1.2*CRACKING MOMENT",
    "*****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS",
    "DEBONDED STRANDS IN ROW",
]


def printed_rows(report, label):
    rows = []
    for line in report.splitlines():
        if line.startswith(label):
            rest = line[20:]
            rows.append([float(rest[k:k + 10]) if rest[k:k + 10].strip() not in ("", "*" * 10) else None
                         for k in range(0, 110, 10)])
    return rows


def main():
    report = open(sys.argv[1], encoding="latin-1").read()
    doc = json.load(open(sys.argv[2]))
    reqd = printed_rows(report, "ULT. MOMENT REQD.")
    furn = printed_rows(report, "ULT. MOMENT FURN.")
    outcomes = collections.Counter()
    failing = collections.Counter()
    design_min_steel = 0
    faults = []
    k = 0
    worst = 0.0
    for p in doc["problems"]:
        outcomes[p["outcome"]] += 1
        fails = [c for c in p["checks"] if not c["passes"]]
        for c in fails:
            failing[(p["mode"], c["check"])] += 1
        if p["mode"] == "design" and any(c["check"] == "minimum_steel" for c in fails):
            design_min_steel += 1
        has_results = p["results"] is not None
        carries = any(m.startswith(f) for m in p["messages"] for f in FAILED)
        if has_results and carries and p["outcome"] != "fails a check":
            faults.append("problem %d carries a failed-check message but is %s" % (p["position"], p["outcome"]))
        if (p["outcome"] == "fails a check") != (has_results and bool(fails)):
            faults.append("problem %d: outcome %s, failing checks %s" % (p["position"], p["outcome"], fails))
        if has_results:
            ratios = [r / f for r, f in zip(reqd[k], furn[k]) if r is not None and f not in (None, 0.0)]
            k += 1
            flex = [c for c in p["checks"] if c["check"] == "flexure"][0]
            expect = max(ratios)
            off = abs(flex["ratio"] - expect) / expect
            worst = max(worst, off)
            if off > 0.002:
                faults.append("problem %d: flexure ratio %g, printed rows give %g" % (p["position"], flex["ratio"], expect))
        if p["outcome"] == "no solution" and not p["no_solution_reason"]:
            faults.append("problem %d: no solution without a reason" % p["position"])
    print("problems:", len(doc["problems"]), dict(outcomes))
    print("failing checks (mode, check):", dict(failing))
    print("designs failing minimum_steel:", design_min_steel)
    print("largest flexure ratio difference from the printed rows: %.5f percent" % (100 * worst))
    for f in faults[:20]:
        print("FAULT:", f)
    print("faults:", len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
