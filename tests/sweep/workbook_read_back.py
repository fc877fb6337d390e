"""Reads a study's workbook back (openpyxl) and compares every cell with the
study's CSV.

    workbook_read_back.py PREFIX.xlsx PREFIX.csv CREATED TEXT_COLUMN...

The workbook has one sheet, "Variants", its header row frozen and equal to
the CSV's. A field of a column named among TEXT_COLUMN is a text cell equal
to it (a message's leading apostrophe, the CSV's guard against formulas, is
not in the cell); a field of any other column is a number cell of its value,
shown with as many decimals as the field has; an empty field is an empty
cell. CREATED is the workbook's creation time (ISO 8601). Prints each
difference and exits 1 when there is one."""
import csv
import sys

import openpyxl

xlsx, csv_name, created, *text_columns = sys.argv[1:]
faults = []


def fault(where, text):
    faults.append(f"{where}: {text}")


with open(csv_name, newline="", encoding="latin-1") as f:
    table = list(csv.reader(f))
wb = openpyxl.load_workbook(xlsx)
if wb.sheetnames != ["Variants"]:
    fault(xlsx, f"sheets {wb.sheetnames}")
    print(*faults, sep="\n")
    sys.exit(1)
if wb.properties.created.isoformat() != created:
    fault(xlsx, f"created {wb.properties.created.isoformat()} where {created}")
ws = wb["Variants"]
if ws.freeze_panes != "A2":
    fault(xlsx, "the header row is not frozen")
rows = list(ws.iter_rows())
head = [c.value for c in rows[0]]
if head != table[0]:
    fault(xlsx, f"header {head} where {table[0]}")
if len(rows) != len(table):
    fault(xlsx, f"{len(rows) - 1} rows where the CSV has {len(table) - 1}")
for missing in set(text_columns) - set(table[0]):
    fault(csv_name, f"no column {missing!r}")

for k, (cells, fields) in enumerate(zip(rows[1:], table[1:])):
    if len(fields) != len(table[0]) or len(cells) > len(fields):
        fault(f"row {k + 2}", f"{len(cells)} cells, {len(fields)} fields")
    cells = list(cells) + [None] * (len(fields) - len(cells))
    for name, cell, field in zip(table[0], cells, fields):
        where = f"row {k + 2} {name!r}"
        value = cell.value if cell is not None else None
        if field == "":
            if value is not None:
                fault(where, f"{value!r} where the CSV is empty")
        elif name in text_columns:
            unguarded = field[1:] if field[:1] == "'" and field[1:2] in ("=", "+", "-", "@", "\t", "\r") else field
            if not isinstance(value, str) or value != unguarded:
                fault(where, f"{value!r} where the text {unguarded!r}")
        else:
            try:
                number = float(field)
            except ValueError:
                fault(where, f"{field!r} in a column of numbers")
                continue
            decimals = len(field) - field.index(".") - 1 if "." in field else 0
            shown = "0" if decimals == 0 else "0." + "0" * decimals
            if isinstance(value, bool) or not isinstance(value, (int, float)) or value != number:
                fault(where, f"{value!r} where the number {field}")
            elif cell.number_format != shown:
                fault(where, f"shown as {cell.number_format!r} where {shown!r}")

for f in faults[:40]:
    print(f)
sys.exit(1 if faults else 0)
