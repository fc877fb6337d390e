"""Reads workbooks back (openpyxl) and compares every cell with the CSV and
JSON document of the same run.

    read_back.py NAME.xlsx NAME.json NAME.csv [...]

Prints each difference and exits 1 when there is one."""
import csv
import json
import re
import sys

import openpyxl

# The CSV's columns that hold names, labels and notes; every other column
# holds numbers.
TEXT = {"id", "title", "mode", "outcome", "message", "governing check", "governing station",
        "INVENTORY CLASS", "INVENTORY CHECK", "INVENTORY STATION",
        "OPERATING CLASS", "OPERATING CHECK", "OPERATING STATION", "RATING NOTE"}
STATIONS = ["0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45", "0.50"]
faults = []


def fault(where, text):
    faults.append(f"{where}: {text}")


def header(name, unit):
    return f"{name} ({unit})" if unit else name


def station_values(p):
    """{station: {header: value}} of every station quantity in a problem's JSON."""
    out = {s: {} for s in STATIONS}

    def add(head, values):
        for s in STATIONS:
            if values.get(s) is not None:
                out[s][head] = values[s]

    def rows(lst):
        for r in lst or []:
            add(header(r["name"], r["unit"]), r["values"])
            if "limit" in r:
                add(header(r["name"] + " limit", "psi"), {s: r["limit"] for s in STATIONS})

    rows(p["moments"])
    rows(p["shears"])
    rows(p["stresses"])
    if p["eccentricities"]:
        rows(p["eccentricities"]["rows"])
        for n in ("EMAX", "EMIN"):
            add(header(n, "in"), p["eccentricities"]["envelope"][n])
    if p["results"]:
        rows(p["results"]["rows"])
    if p["pattern"]:
        for r in p["pattern"]["rows"]:
            for n in ("YDRP", "NBOND"):
                add(header(f"{n} row {r['row']}", p["pattern"]["units"][n]), r[n])
    if p["rating"]:
        for n in ("strength_inventory", "strength_operating", "service_tension", "service_compression"):
            add("rating factor " + n, {s: p["rating"]["stations"][s][n] for s in STATIONS})
    return {s: v for s, v in out.items() if v}


def same(where, got, want):
    # An empty text is an empty cell; a spreadsheet reads "_xHHHH_" in text
    # as the character HHHH (how control bytes are written).
    want = None if want == "" else want
    if isinstance(got, str):
        got = re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), got)
    # bool is an int to Python: the types must agree as well as the values.
    if type(got) is not type(want) and not (isinstance(want, float) and type(got) is int and got == want):
        fault(where, f"{got!r} ({type(got).__name__}) where {want!r} ({type(want).__name__})")
    elif got != want:
        fault(where, f"{got!r} where {want!r}")


def check(xlsx, json_name, csv_name):
    doc = json.load(open(json_name, encoding="utf-8"))
    with open(csv_name, newline="", encoding="latin-1") as f:
        table = list(csv.reader(f))
    wb = openpyxl.load_workbook(xlsx)
    if wb.sheetnames != ["Problems", "Checks", "Stations"]:
        fault(xlsx, f"sheets {wb.sheetnames}")
        return
    problems = doc["problems"]

    ws = wb["Problems"]
    rows = list(ws.iter_rows(values_only=True))
    if ws.freeze_panes != "A2":
        fault(xlsx, "Problems: the header row is not frozen")
    same(f"{xlsx} Problems header", list(rows[0]), table[0])
    same(f"{xlsx} Problems rows", len(rows) - 1, len(problems))
    for k, (row, fields, p) in enumerate(zip(rows[1:], table[1:], problems)):
        for c, (head, cell, field) in enumerate(zip(table[0], row, fields)):
            where = f"{xlsx} Problems row {k + 2} {head!r}"
            if field == "":
                same(where, cell, None)
            elif head in TEXT:
                if not isinstance(cell, str):
                    fault(where, f"{cell!r} is not text")
                elif head not in ("title", "message") and cell != field:
                    fault(where, f"{cell!r} where {field!r}")
            else:
                same(where, cell, float(field))
        # Names as the JSON document holds them (UTF-8).
        for head, key in (("position", "position"), ("id", "id"), ("title", "title"),
                          ("line", "line"), ("mode", "mode"), ("outcome", "outcome")):
            want = p[key] if p[key] != "" else None
            same(f"{xlsx} Problems row {k + 2} {head!r}", row[table[0].index(head)],
                 float(want) if isinstance(want, int) else want)

    ws = wb["Checks"]
    rows = list(ws.iter_rows(values_only=True))
    keys = ["check", "station", "demand", "capacity", "unit", "ratio", "passes", "note"]
    same(f"{xlsx} Checks header", list(rows[0]), ["position", "id"] + keys)
    want = [[p["position"], p["id"]] + [c[k] for k in keys] for p in problems for c in p["checks"]]
    same(f"{xlsx} Checks rows", len(rows) - 1, len(want))
    for n, (got, w) in enumerate(zip(rows[1:], want)):
        for head, g, x in zip(rows[0], got, w):
            same(f"{xlsx} Checks row {n + 2} {head!r}", g, x)

    ws = wb["Stations"]
    rows = list(ws.iter_rows(values_only=True))
    heads = list(rows[0])
    same(f"{xlsx} Stations key columns", heads[:3], ["position", "id", "station"])
    want = [(p, s, v) for p in problems for s, v in station_values(p).items()]
    same(f"{xlsx} Stations rows", len(rows) - 1, len(want))
    for n, (got, (p, s, values)) in enumerate(zip(rows[1:], want)):
        where = f"{xlsx} Stations row {n + 2}"
        same(where + " position", got[0], p["position"])
        same(where + " id", got[1], p["id"])
        same(where + " station", got[2], s)
        cells = {h: x for h, x in zip(heads[3:], got[3:]) if x is not None}
        for h in sorted(set(cells) | set(values)):
            same(f"{where} {h!r}", cells.get(h), values.get(h))


args = sys.argv[1:]
for k in range(0, len(args), 3):
    check(*args[k:k + 3])
for f in faults[:40]:
    print(f)
sys.exit(1 if faults else 0)
