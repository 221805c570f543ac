"""Reads a workbook with an independent reader (openpyxl, an XML parse of every part, PIL for pictures)
and prints what it holds as JSON, for the report tests to compare cell by cell.

usage: dump_workbook.py FILE
Output: {"failures": [...], "sheets": [{"name", "cells", "merges", "widths", "images", "charts"}]}
A cell: {"s": style index, "t": "text" | "number" | "empty", "v": the stored text, "runs": [[position, text]],
"value": what openpyxl reads, as text}. Exits 1 when the file cannot be read or a part does not parse.
"""
import io
import json
import sys
import warnings
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.utils import get_column_letter
from PIL import Image

M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
P = "{http://schemas.openxmlformats.org/package/2006/relationships}"
XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
C = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"

failures = []


def value_text(value):
    if value is None:
        return None
    if isinstance(value, bool):
        return str(value)
    if isinstance(value, (int, float)):
        return repr(value)
    return str(value)


def rels(parts, name):
    folder, _, base = name.rpartition("/")
    path = folder + "/_rels/" + base + ".rels"
    if path not in parts:
        return {}
    root = ET.fromstring(parts[path])
    result = {}
    for rel in root.findall(P + "Relationship"):
        target = rel.get("Target")
        # Targets are relative to the part's folder.
        pieces = folder.split("/")
        for step in target.split("/"):
            if step == "..":
                pieces.pop()
            elif step != ".":
                pieces.append(step)
        result[rel.get("Id")] = "/".join(pieces)
    return result


def runs_of(cell):
    inline = cell.find(M + "is")
    if inline is None:
        return None
    runs = []
    for run in inline.findall(M + "r"):
        align = run.find(M + "rPr/" + M + "vertAlign")
        text = run.find(M + "t")
        runs.append([align.get("val") if align is not None else "", text.text or "" if text is not None else ""])
    return runs


def axis_title_runs(axis):
    runs = []
    for run in axis.iter(A + "r"):
        props = run.find(A + "rPr")
        baseline = props.get("baseline", "") if props is not None else ""
        runs.append([baseline, run.find(A + "t").text or ""])
    return runs


def dump(path):
    with zipfile.ZipFile(path) as archive:
        parts = {name: archive.read(name) for name in archive.namelist()}
    for name, data in parts.items():
        if name.endswith((".xml", ".rels")):
            try:
                ET.fromstring(data)
            except ET.ParseError as error:
                failures.append("%s: %s" % (name, error))
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with open(path, "rb") as stream:
            book = openpyxl.load_workbook(io.BytesIO(stream.read()))
    for warning in caught:
        failures.append("warning: %s" % warning.message)

    workbook = ET.fromstring(parts["xl/workbook.xml"])
    book_rels = rels(parts, "xl/workbook.xml")
    sheets = []
    for index, element in enumerate(workbook.find(M + "sheets")):
        name = element.get("name")
        part = book_rels[element.get(R + "id")]
        root = ET.fromstring(parts[part])
        ws = book[name]
        cells = {}
        # Every row carries its number and every cell its reference, as the positional reading counts them.
        unreferenced = []
        for row_number, row in enumerate(root.find(M + "sheetData").findall(M + "row"), start=1):
            if row.get("r") != str(row_number):
                unreferenced.append("row %d r=%r" % (row_number, row.get("r")))
            for column, cell in enumerate(row.findall(M + "c"), start=1):
                ref = get_column_letter(column) + str(row_number)
                if cell.get("r") != ref:
                    unreferenced.append("%s r=%r" % (ref, cell.get("r")))
                entry = {"s": int(cell.get("s", "0"))}
                runs = runs_of(cell)
                stored = cell.find(M + "v")
                if runs is not None:
                    entry["t"] = "text"
                    entry["v"] = "".join(text for _, text in runs)
                    entry["runs"] = runs
                elif stored is not None:
                    entry["t"] = "number"
                    entry["v"] = stored.text or ""
                elif cell.find(M + "f") is not None:
                    entry["t"] = "formula"
                    entry["v"] = cell.find(M + "f").text
                else:
                    entry["t"] = "empty"
                    entry["v"] = ""
                entry["value"] = value_text(ws[ref].value)
                cells[ref] = entry
        if unreferenced:
            failures.append("%s: %d rows or cells without their reference, first %s"
                            % (name, len(unreferenced), unreferenced[0]))
        # Every value openpyxl reads must stand where the positional reading put it.
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is not None and cell.coordinate not in cells:
                    failures.append("%s!%s read by openpyxl only" % (name, cell.coordinate))
        widths = {}
        cols = root.find(M + "cols")
        if cols is not None:
            for col in cols.findall(M + "col"):
                widths["%s-%s" % (col.get("min"), col.get("max"))] = float(col.get("width"))
        images, charts = [], []
        drawing = root.find(M + "drawing")
        if drawing is not None:
            sheet_rels = rels(parts, part)
            drawing_part = sheet_rels[drawing.get(R + "id")]
            drawing_rels = rels(parts, drawing_part)
            droot = ET.fromstring(parts[drawing_part])
            for anchor in droot:
                origin = anchor.find(XDR + "from")
                start = [int(origin.find(XDR + "col").text), int(origin.find(XDR + "row").text)]
                if anchor.tag == XDR + "oneCellAnchor":
                    ext = anchor.find(XDR + "ext")
                    blip = anchor.find(".//" + A + "blip")
                    media = drawing_rels[blip.get(R + "embed")]
                    picture = Image.open(io.BytesIO(parts[media]))
                    picture.load()
                    images.append({"from": start, "cx": int(ext.get("cx")), "cy": int(ext.get("cy")),
                                   "format": picture.format, "size": list(picture.size), "media": media})
                else:
                    end = anchor.find(XDR + "to")
                    chart_ref = anchor.find(".//" + C + "chart")
                    chart_part = drawing_rels[chart_ref.get(R + "id")]
                    croot = ET.fromstring(parts[chart_part])
                    title = croot.find(C + "chart/" + C + "title")
                    series = []
                    for ser in croot.iter(C + "ser"):
                        series.append({"name": ser.find(C + "tx//" + C + "f").text,
                                       "x": ser.find(C + "xVal//" + C + "f").text,
                                       "y": ser.find(C + "yVal//" + C + "f").text})
                    axes = []
                    for axis in croot.iter(C + "valAx"):
                        scaling = axis.find(C + "scaling")
                        bound = lambda tag: scaling.find(C + tag).get("val") if scaling.find(C + tag) is not None else None
                        axes.append({"min": bound("min"), "max": bound("max"),
                                     "title": axis_title_runs(axis.find(C + "title"))})
                    charts.append({"from": start,
                                   "to": [int(end.find(XDR + "col").text), int(end.find(XDR + "row").text)],
                                   "title": "".join(t.text or "" for t in title.iter(A + "t")) if title is not None else None,
                                   "series": series, "axes": axes})
        if len(ws._images) != len(images):
            failures.append("%s: openpyxl reads %d pictures, the drawing holds %d" % (name, len(ws._images), len(images)))
        if len(ws._charts) != len(charts):
            failures.append("%s: openpyxl reads %d charts, the drawing holds %d" % (name, len(ws._charts), len(charts)))
        sheets.append({"name": name, "cells": cells, "rows": ws.max_row if cells else 0,
                       "merges": [str(r) for r in ws.merged_cells.ranges], "widths": widths,
                       "images": images, "charts": charts,
                       "mergeElement": b"<mergeCells" in parts[part]})
    return sheets


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sheets = []
    try:
        sheets = dump(sys.argv[1])
    except Exception as error:  # a reader that cannot open the file is a failed check
        failures.append("%s: %s" % (type(error).__name__, error))
    print(json.dumps({"failures": failures, "sheets": sheets}, ensure_ascii=False))
    sys.exit(1 if failures else 0)
