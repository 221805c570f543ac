"""Reads a workbook written by the report's writer with an independent reader (openpyxl) and checks it.

usage: check_workbook.py package FILE   -- the fixture workbook of the package test
       check_workbook.py report FILE    -- a report: general sheet first, log sheet last
Prints one line per failed check and exits 1 when any failed.
"""
import sys
import warnings
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def parse_every_part(path):
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        check(names[0] == "[Content_Types].xml", "first entry %r" % names[0])
        for info in archive.infolist():
            check(info.compress_type == zipfile.ZIP_DEFLATED, "not deflated: " + info.filename)
            data = archive.read(info.filename)
            if info.filename.endswith((".xml", ".rels")):
                try:
                    ET.fromstring(data)
                except ET.ParseError as error:
                    failures.append("%s: %s" % (info.filename, error))
        return {name: archive.read(name) for name in names}


def load(path):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        book = openpyxl.load_workbook(path)
    for warning in caught:
        failures.append("warning: %s" % warning.message)
    return book


def column_letters(number):
    letters = ""
    while number > 0:
        number, rest = divmod(number - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def check_references(parts):
    """Every row carries its number and every cell its reference, counted by position."""
    for name, data in parts.items():
        if not (name.startswith("xl/worksheets/sheet") and name.endswith(".xml")):
            continue
        rows = ET.fromstring(data).find("m:sheetData", NS)
        wrong = 0
        for number, row in enumerate(rows.findall("m:row", NS), start=1):
            if row.get("r") != str(number):
                wrong += 1
            for column, cell in enumerate(row.findall("m:c", NS), start=1):
                if cell.get("r") != column_letters(column) + str(number):
                    wrong += 1
        check(wrong == 0, "%s: %d rows or cells without their reference" % (name, wrong))


def check_styles(parts):
    """The one Normal style, and every cell format built on it."""
    styles = ET.fromstring(parts["xl/styles.xml"])
    named = styles.find("m:cellStyleXfs", NS)
    check(named is not None and named.get("count") == "1" and len(named) == 1, "cellStyleXfs")
    cell_styles = styles.find("m:cellStyles", NS)
    check(cell_styles is not None and [(c.get("name"), c.get("xfId"), c.get("builtinId")) for c in cell_styles]
          == [("Normal", "0", "0")], "cellStyles")
    formats = styles.find("m:cellXfs", NS)
    check([xf.get("xfId") for xf in formats] == ["0"] * 10, "cellXfs not on the Normal style")


def check_theme(parts):
    """Every scheme colour a drawing names is one the theme defines, so no reader falls back on its own."""
    theme = ET.fromstring(parts["xl/theme/theme1.xml"])
    scheme = theme.find("a:themeElements/a:clrScheme", NS)
    defined = {child.tag.split("}")[1]: child.find("a:srgbClr", NS).get("val") for child in scheme}
    check(defined.get("accent1") == "4F81BD", "theme colours %r" % defined)
    named = set()
    for name, xml in parts.items():
        if name.startswith("xl/drawings/") and name.endswith(".xml"):
            named |= {c.get("val") for c in ET.fromstring(xml).iter("{%s}schemeClr" % NS["a"])}
    check(named and named <= set(defined), "scheme colours %r not in the theme" % (named - set(defined)))


NS = {
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/package/2006/relationships",
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
}


def check_package(path):
    parts = parse_every_part(path)
    book = load(path)
    check_references(parts)
    check_styles(parts)
    check(book.sheetnames == ["表紙", "データ", "空"], "sheet names %r" % book.sheetnames)
    rels = ET.fromstring(parts["xl/_rels/workbook.xml.rels"])
    ids = {rel.get("Id"): rel.get("Target") for rel in rels}
    check(ids == {"rId1": "worksheets/sheet1.xml", "rId2": "worksheets/sheet2.xml",
                  "rId3": "worksheets/sheet3.xml", "rId4": "styles.xml", "rId5": "theme/theme1.xml"},
          "workbook relationships %r" % ids)
    check_theme(parts)
    workbook = ET.fromstring(parts["xl/workbook.xml"])
    sheet_ids = [(s.get("sheetId"), s.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"))
                 for s in workbook.find("m:sheets", NS)]
    check(sheet_ids == [("1", "rId1"), ("2", "rId2"), ("3", "rId3")], "sheet ids %r" % sheet_ids)

    cover, data, empty = book["表紙"], book["データ"], book["空"]
    # The split view below the two header rows of the data sheet.
    pane = data.sheet_view.pane
    check(pane is not None and pane.ySplit == 1140 and pane.topLeftCell == "A3", "pane %r" % pane)
    check(cover.sheet_view.pane is None, "cover has a pane")
    check(data["A1"].value == "A&B <C> \"D\" 'E' 日本語", "escaped text %r" % data["A1"].value)
    check(data["B1"].value == "m2", "superscript text %r" % data["B1"].value)
    check(data["A3"].value == 1.5 and data["B3"].value == -2e-07 and data["C3"].value == 42,
          "numbers %r" % [data["A3"].value, data["B3"].value, data["C3"].value])
    check(data["D3"].value is None and data["E3"].value is None and data["F3"].value is None,
          "non-finite cells %r" % [data["D3"].value, data["E3"].value, data["F3"].value])
    check(data["G3"].value == "12abc", "text in a number cell %r" % data["G3"].value)
    check(data["B4"].value == 1 and data["B5"].value == 2 and data["B6"].value == 3, "column B")
    check(data["B7"].value == "=SUM(B4:B6)", "formula %r" % data["B7"].value)
    # The ten formats, one per column of row 8.
    fills = [data.cell(8, column).fill for column in range(1, 11)]
    borders = [data.cell(8, column).border for column in range(1, 11)]
    aligns = [data.cell(8, column).alignment for column in range(1, 11)]
    expected_fill = [None, None, None, 3, 5, 7, None, None, None, 3]
    for column, (fill, want) in enumerate(zip(fills, expected_fill)):
        got = fill.fgColor.indexed if fill.fill_type == "solid" else None
        check(got == want, "fill of style %d: %r" % (column, got))
        if want is not None:
            check(fill.bgColor.indexed == 64, "background of style %d" % column)
    boxed = [False, True, True, True, True, True, True, False, False, True]
    for column, (border, want) in enumerate(zip(borders, boxed)):
        sides = [side.style if side is not None else None
                 for side in (border.left, border.right, border.top, border.bottom)]
        check(sides == (["thin"] * 4 if want else [None] * 4), "border of style %d: %r" % (column, sides))
    expected_align = [(None, None, None), ("center", None, None), ("center", "right", None),
                      ("center", "center", True), ("center", "center", True), ("center", "center", True),
                      ("center", "center", True), ("center", "center", None), ("center", "right", None),
                      ("center", None, True)]
    for column, (align, want) in enumerate(zip(aligns, expected_align)):
        got = (align.vertical, align.horizontal, align.wrap_text)
        check(got == want, "alignment of style %d: %r" % (column, got))
    merged = sorted(str(r) for r in data.merged_cells.ranges)
    check(merged == ["A10:B11", "C10:C12"], "merges %r" % merged)
    check(cover.merged_cells.ranges == [] or len(cover.merged_cells.ranges) == 0, "cover merges")
    check(data.column_dimensions["A"].width == 24 and data.column_dimensions["C"].width == 12,
          "widths %r %r" % (data.column_dimensions["A"].width, data.column_dimensions["C"].width))

    # The superscript cell holds three runs.
    sheet2 = ET.fromstring(parts["xl/worksheets/sheet2.xml"])
    first_row = sheet2.find("m:sheetData", NS)[0]
    runs = first_row[1].find("m:is", NS).findall("m:r", NS)
    check(len(runs) == 3, "runs %d" % len(runs))
    check(runs[1].find("m:rPr/m:vertAlign", NS).get("val") == "superscript", "superscript run")
    formula = sheet2.find("m:sheetData", NS)[6][1]
    check(formula.get("s") == "1" and formula.find("m:f", NS).text == "SUM(B4:B6)", "formula cell")
    check(b"<mergeCells>" not in parts["xl/worksheets/sheet1.xml"], "empty mergeCells")

    # Picture on sheet 1, two charts on sheet 2.
    check(len(cover._images) == 1, "pictures %d" % len(cover._images))
    if cover._images:
        image = cover._images[0]
        check((image.width, image.height) == (4, 3), "picture pixels %r" % ((image.width, image.height),))
    check(len(data._charts) == 2, "charts %d" % len(data._charts))
    for name in ["xl/media/image1.png", "xl/charts/chart2.xml", "xl/charts/chart3.xml",
                 "xl/drawings/drawing1.xml", "xl/drawings/drawing2.xml"]:
        check(name in parts, "missing " + name)
    drawing1 = ET.fromstring(parts["xl/drawings/drawing1.xml"])
    anchor = drawing1.find("xdr:oneCellAnchor", NS)
    origin = anchor.find("xdr:from", NS)
    check([origin.find("xdr:" + t, NS).text for t in ("col", "colOff", "row", "rowOff")] == ["0", "10000", "0", "10000"],
          "picture anchor")
    extent = anchor.find("xdr:ext", NS)
    check((extent.get("cx"), extent.get("cy")) == ("7400148", "476200"), "extent %r" % extent.attrib)
    check(anchor.find("xdr:pic/xdr:nvPicPr/xdr:cNvPr", NS).get("id") == "12", "picture id")
    drawing_rels = ET.fromstring(parts["xl/drawings/_rels/drawing2.xml.rels"])
    check(sorted(rel.get("Id") for rel in drawing_rels) == ["rId2", "rId3"], "chart relationships")
    for number, ids in ((2, ["200", "280"]), (3, ["300", "380"])):
        chart = ET.fromstring(parts["xl/charts/chart%d.xml" % number])
        axis_ids = [a.get("val") for a in chart.iter("{%s}axId" % NS["c"])]
        check(axis_ids[:2] == ids, "axis ids of chart %d: %r" % (number, axis_ids))
    chart2 = ET.fromstring(parts["xl/charts/chart2.xml"])
    chart3 = ET.fromstring(parts["xl/charts/chart3.xml"])
    check(chart2.find(".//c:autoTitleDeleted", NS).get("val") == "0", "titled chart")
    check(chart3.find(".//c:autoTitleDeleted", NS).get("val") == "1", "untitled chart")
    check(chart3.find(".//c:title/c:tx", NS) is None or chart3.find("c:chart/c:title", NS) is None, "untitled")
    formats = [f.get("formatCode") for f in chart2.iter("{%s}numFmt" % NS["c"])]
    check(formats == ["0.0E+00"], "number formats %r" % formats)
    check(list(chart3.iter("{%s}numFmt" % NS["c"])) == [], "chart 3 number format")
    maxima = [m.get("val") for m in chart2.iter("{%s}max" % NS["c"])]
    minima = [m.get("val") for m in chart2.iter("{%s}min" % NS["c"])]
    check(maxima == ["48"] and minima == ["0", "1e-10"], "bounds %r %r" % (maxima, minima))
    refs = [f.text for f in chart2.iter("{%s}f" % NS["c"])]
    check(refs == ["'データ'!$B$2", "'データ'!$A$4:$A$6", "'データ'!$B$4:$B$6",
                   "'表紙'!$A$1", "'表紙'!$A$2:$A$3", "'表紙'!$B$2:$B$3"], "references %r" % refs)
    check(empty.max_row == 1 and empty["A1"].value is None, "empty sheet")


def check_report(path):
    parts = parse_every_part(path)
    book = load(path)
    check_references(parts)
    check_styles(parts)
    names = book.sheetnames
    check(len(names) >= 2 and names[0] == "一般情報" and names[-1] == "解析ログ", "sheets %r" % names)
    general = book["一般情報"]
    check(general["A5"].value == "データ名", "A5 %r" % general["A5"].value)
    check(general["A6"].value == "選択された乱数シード値", "A6")
    check(isinstance(general["B6"].value, int), "seed %r" % general["B6"].value)
    check(isinstance(general["B7"].value, int) and general["B7"].value >= 1, "threads %r" % general["B7"].value)
    check(str(general["A9"].value).startswith("計算開始"), "A9 %r" % general["A9"].value)
    check(str(general["A10"].value).startswith("計算終了"), "A10 %r" % general["A10"].value)
    check(len(general._images) == 1, "banner")
    log = book["解析ログ"]
    check(log.cell(log.max_row, 1).value == "End of LOG", "log end %r" % log.cell(log.max_row, 1).value)
    print("\t".join(names))


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("package", "report"):
        print(__doc__)
        sys.exit(2)
    try:
        (check_package if sys.argv[1] == "package" else check_report)(sys.argv[2])
    except Exception as error:  # a reader that cannot open the file is a failed check
        failures.append("%s: %s" % (type(error).__name__, error))
    for failure in failures:
        print("FAIL " + failure)
    sys.exit(1 if failures else 0)
