"""Reads a workbook back (openpyxl) and prints what a spreadsheet shows of
it as one JSON document: its sheets, their frozen panes, column widths and
cells (value, type, number format), and its properties.

    dump_cells.py BOOK.xlsx

Reading it also checks the zip: every part's check sum is verified as it is
read (zipfile), and a part that fails stops the script with status 1."""
import json
import sys
import zipfile

import openpyxl

name = sys.argv[1]
with zipfile.ZipFile(name) as z:
    bad = z.testzip()
    if bad is not None:
        print(f"{name}: part {bad} fails its check sum")
        sys.exit(1)
    parts = z.namelist()
wb = openpyxl.load_workbook(name)
out = {
    "parts": parts,
    "sheets": wb.sheetnames,
    "title": wb.properties.title,
    "status": wb.properties.contentStatus,
    "created": wb.properties.created.isoformat() if wb.properties.created else None,
}
ws = wb[wb.sheetnames[0]]
out["freeze"] = ws.freeze_panes
out["dimension"] = ws.dimensions
out["widths"] = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
rows = []
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        cells.append({"v": v, "t": c.data_type, "f": c.number_format, "bold": bool(c.font and c.font.b)})
    rows.append(cells)
out["rows"] = rows
print(json.dumps(out))
