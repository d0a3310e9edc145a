#!/usr/bin/python3
# Makes the workbooks of the competitor import tests. Run once from this folder; the
# results are checked in, so the tests need neither Python nor its spreadsheet modules.
#   apt-get install python3-openpyxl python3-xlwt
#   /usr/bin/python3 make_workbooks.py
# Archive entries carry a fixed date; openpyxl still stamps its own document properties.
import io
import struct
import zipfile

import openpyxl
import xlwt

FIXED_DATE = (2024, 1, 1, 0, 0, 0)


def rezip(data, path):
    """Rewrites an archive with fixed dates, so that the file does not change between runs."""
    src = zipfile.ZipFile(io.BytesIO(data))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            out.writestr(zipfile.ZipInfo(info.filename, FIXED_DATE), src.read(info.filename),
                         zipfile.ZIP_DEFLATED)


def save_xlsx(wb, path):
    b = io.BytesIO()
    wb.save(b)
    rezip(b.getvalue(), path)


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            z.writestr(zipfile.ZipInfo(name, FIXED_DATE), text.encode("utf-8"), zipfile.ZIP_DEFLATED)


# Fifty competitors, heading in row 1. Row r holds number r - 1.
NAMES = [
    ("Müller", "Gaëlle", "SUI"), ("Dvořák", "Zoë", "CZE"), ("Œuvray", "Renée", "FRA"),
    ("Brontë", "Björn", "SWE"), ("Ibáñez", "José", "ESP"), ("O'Neill", "Seán", "IRL"),
    ("€uro", "Ça va", "BEL"), ("Łukasz", "Ørjan", "NOR"),
]


def competitor(i):
    if i <= len(NAMES):
        return NAMES[i - 1]
    return ("Nom%02d" % i, "Prénom%02d" % i, ("FRA", "ITA", "GER", "AUT")[i % 4])


def competitors_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Concurrents"
    ws.append(["N°", "Nom", "Prénom", "Valeur", "Pays", "Texte"])
    for i in range(1, 51):
        nom, prenom, pays = competitor(i)
        ws.append([i, nom, prenom, i * 10, pays, "Club %d" % i])
    ws["A5"] = "4"         # a number stored as text
    ws["D7"] = True        # a boolean where a value is expected
    ws["D8"] = 2.5         # a fraction where a value is expected
    ws["F9"] = 12.75       # a number where a text is expected
    # Row 52 stays empty; competitors below it are not part of the list.
    ws["A53"] = 99
    ws["B53"] = "Après"
    ws["C53"] = "Vide"

    relais = wb.create_sheet("Relais")
    relais.append(["N°", "Nom", "Prénom", "", "Pays"])
    for n, nom in ((101, "Relais A"), (102, "Relais B"), (103, "Relais C")):
        relais.append([n, nom, "Équipe", None, "FRA"])

    fin = wb.create_sheet("Fin")
    fin.append(["N°", "Nom"])
    for v in (1, 2, -5, 4):
        fin.append([v, "Ligne %s" % v])

    grand = wb.create_sheet("Grand")
    grand.append(["N°", "Nom"])
    for v in (7, 1e300, 9):
        grand.append([v, "Ligne %s" % v])
    save_xlsx(wb, "concurrents.xlsx")


def long_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Longs"
    ws.append(["N°", "Nom", "Prénom", "Valeur", "Pays", "Texte"])
    ws.append([1, "é" * 10000, "x" * 10000, 5, "Ü" * 10000, "t" * 10000])
    ws.append([2, "Court", "Bref", 6, "FRA", "Fin"])
    save_xlsx(wb, "longs.xlsx")


def big_xlsx():
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Liste")
    ws.append(["N°", "Nom", "Prénom", "Valeur", "Pays"])
    for i in range(1, 20001):
        ws.append([i, "Nom%05d" % i, "Prénom", i, "FRA"])
    save_xlsx(wb, "20000-lignes.xlsx")


def empty_xlsx():
    save_xlsx(openpyxl.Workbook(), "vide.xlsx")


# A workbook written by hand: its sheets stored in another order than the workbook lists
# them, shared strings with runs and phonetic text, inline strings, cached formula
# results, error values, cells without their reference, and a sheet in prefixed names.
CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets>
<sheet name="Cas" sheetId="2" r:id="rId7"/>
<sheet name="Deuxième" sheetId="1" r:id="rId3"/>
</sheets>
</workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="./sharedStrings.xml"/>
</Relationships>"""

SHARED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
<si><t>17</t></si>
<si><t>abc</t></si>
<si><r><t>Jean-</t></r><r><rPr><b/></rPr><t>Loïc</t></r><rPh sb="0" eb="1"><t>XX</t></rPh></si>
<si><t>12.5</t></si>
</sst>"""

CASES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData>
<row r="1"><c r="A1"><v>42</v></c></row>
<row r="2"><c r="A2" t="s"><v>0</v></c></row>
<row r="3"><c r="A3" t="inlineStr"><is><t xml:space="preserve"> 18 </t></is></c></row>
<row r="4"><c r="A4"><v>3.5</v></c></row>
<row r="5"><c r="A5"><v>1E+300</v></c></row>
<row r="6"><c r="A6"><v>-5</v></c></row>
<row r="7"><c r="A7" t="b"><v>1</v></c></row>
<row r="8"><c r="A8"><f>A1*2</f><v>84</v></c></row>
<row r="9"><c r="A9" t="str"><f>"ab"&amp;"cd"</f><v>abcd</v></c></row>
<row r="10"><c r="A10" s="1"/></row>
<row r="11"><c r="A11" t="s"><v>1</v></c></row>
<row r="12"><c r="A12"><v>2147483647</v></c></row>
<row r="13"><c r="A13"><v>2147483648</v></c></row>
<row r="14"><c r="A14"><v>-2147483648</v></c></row>
<row r="15"><c r="A15" t="e"><f>NA()</f><v>#N/A</v></c></row>
<row r="16"><c r="A16" t="s"><v>2</v></c></row>
<row r="17"><c r="A17" t="inlineStr"><is><t>Ligne_x000D_deux</t></is></c></row>
<row r="18"><c r="A18"><f>A1+1</f></c></row>
<row r="19"><c r="A19"><v>4.0E1</v></c></row>
<row r="20"><c r="A20" t="s"><v>3</v></c></row>
<row r="21"><c r="A21" t="b"><v>0</v></c></row>
<row r="22"><c r="A22" t="inlineStr"><is><t></t></is></c></row>
<row r="23"><c><v>7</v></c><c t="inlineStr"><is><t>sans référence</t></is></c></row>
<row r="24"><c r="A24"><v>0.1</v></c><c r="AB24" t="inlineStr"><is><t>loin</t></is></c></row>
<row r="25"><c r="A25" t="s"><v>99</v></c></row>
<row r="26"><c r="A26" t="inlineStr"><is><t>Dvořák €</t></is></c></row>
</sheetData>
</worksheet>"""

PREFIXED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<x:sheetData>
<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>second</x:t></x:is></x:c></x:row>
<x:row r="2"><x:c r="A2"><x:v>2</x:v></x:c></x:row>
</x:sheetData>
</x:worksheet>"""


def cases_xlsx():
    write_zip("cas.xlsx", [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", WORKBOOK),
        ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
        ("xl/sharedStrings.xml", SHARED),
        ("xl/worksheets/sheet1.xml", PREFIXED),
        ("xl/worksheets/sheet2.xml", CASES),
    ])


def oversized_xlsx():
    # A small archive whose sheet unpacks to 65 MiB: refused rather than read.
    big = CASES.replace("<sheetData>", "<sheetData>" + " " * (65 << 20))
    write_zip("demesure.xlsx", [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", WORKBOOK),
        ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
        ("xl/sharedStrings.xml", SHARED),
        ("xl/worksheets/sheet1.xml", PREFIXED),
        ("xl/worksheets/sheet2.xml", big),
    ])


def sheetless_xlsx():
    # An archive with the package's start but no workbook part at all.
    write_zip("sans-classeur.xlsx", [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("docProps/app.xml", "<Properties/>"),
    ])
    # A workbook part whose sheet list is empty.
    write_zip("sans-feuille.xlsx", [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", WORKBOOK.replace(WORKBOOK[WORKBOOK.index("<sheets>"):
                                                     WORKBOOK.index("</sheets>") + 9], "<sheets/>")),
    ])


def not_workbooks():
    with open("pas-un-classeur.xlsx", "w") as f:
        f.write("Ceci n'est pas un classeur.\n")
    # The signature of a compound document followed by nothing sound.
    with open("ole-abime.xls", "wb") as f:
        f.write(bytes.fromhex("D0CF11E0A1B11AE1") + b"\x00" * 504 + b"abime" * 20)
    open("zero-octet.xlsx", "wb").close()
    # ole-debordement.xls is not made here: it is an input found by fuzzing the reader, on
    # which FreeXL reads outside its buffers.


def competitors_xls():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Concurrents")
    for k, h in enumerate(["N°", "Nom", "Prénom", "Valeur", "Pays", "Texte"]):
        ws.write(0, k, h)
    # Each cell written once: FreeXL refuses a file whose shared strings were overwritten.
    special = {(4, 0): "4",      # A5: a number stored as text
               (7, 3): 2.5,      # D8: a fraction
               (8, 5): 12.75}    # F9: a number where a text is expected
    for i in range(1, 51):
        nom, prenom, pays = competitor(i)
        for k, v in enumerate([i, nom, prenom, i * 10, pays, "Club %d" % i]):
            ws.write(i, k, special.get((i, k), v))
    ws.write(52, 0, 99)     # A53, below the empty row 52
    ws.write(52, 1, "Après")

    relais = wb.add_sheet("Relais")
    for r, (n, nom) in enumerate(((101, "Relais A"), (102, "Relais B"), (103, "Relais C")), 1):
        relais.write(r, 0, n)
        relais.write(r, 1, nom)
        relais.write(r, 2, "Équipe")
        relais.write(r, 4, "FRA")

    cas = wb.add_sheet("Cas")
    values = [42, "17", " 18 ", 3.5, 1e300, -5, True, None, "abcd", None, "abc",
              2147483647, 2147483648, -2147483648]
    for r, v in enumerate(values):
        if v is not None:
            cas.write(r, 0, v)
    cas.write(25, 0, "Dvořák €")
    cas.write(26, 0, "é" * 10000)
    wb.save("concurrents.xls")


def big_xls():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Liste")
    for k, h in enumerate(["N°", "Nom", "Prénom", "Valeur", "Pays"]):
        ws.write(0, k, h)
    for i in range(1, 10001):
        for k, v in enumerate([i, "Nom%05d" % i, "Prénom", i, "FRA"]):
            ws.write(i, k, v)
    wb.save("10000-lignes.xls")


# The same cells in both formats, each read the same way from either: numbers that a
# formula left a little off a whole number, dates and times in built-in and custom
# formats, numbers in formats that show no date. The .xlsx lists a chart sheet first,
# which takes no worksheet index.
READINGS = [
    # value, built-in format id or custom format code
    (3.0000000000000004, 0), (2.9999999999999996, 0), (2.5, 0), (45000, 14), (45000.5, 15),
    (45000.75, 22), (0.75, 21), (45000, 0), (0.25, 9), (45000, '"day "0'), (45000, "yyyy-mm-dd"),
    (45000.25, "dd/mm/yyyy hh:mm:ss"), (45000, "mmm"), (45000.999999, "yyyy-mm-dd hh:mm:ss"),
    (0.5, "h:mm AM/PM"), (45000, "[Red]0.00"), (61, "yyyy-mm-dd"), (0.5 + 0.6 / 86400, 21),
    (45000, "[Magenta]0"), (1.5, "[h]:mm:ss"),
]
XLWT_BUILTIN = {0: "General", 14: "M/D/YY", 15: "D-MMM-YY", 22: "M/D/YY h:mm", 21: "h:mm:ss", 9: "0%"}


def readings_xlsx():
    from xml.sax.saxutils import quoteattr
    codes = []
    for _, f in READINGS:
        if isinstance(f, str) and f not in codes:
            codes.append(f)
    ids = {c: 164 + i for i, c in enumerate(codes)}
    xfs = []
    for _, f in READINGS:
        n = ids[f] if isinstance(f, str) else f
        if n not in xfs:
            xfs.append(n)
    styles = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
              '<numFmts count="%d">' % len(codes) +
              "".join('<numFmt numFmtId="%d" formatCode=%s/>' % (ids[c], quoteattr(c)) for c in codes) +
              '</numFmts><cellXfs count="%d">' % len(xfs) +
              "".join('<xf numFmtId="%d" fontId="0"/>' % n for n in xfs) + "</cellXfs></styleSheet>")
    rows = ""
    for i, (v, f) in enumerate(READINGS):
        n = ids[f] if isinstance(f, str) else f
        rows += '<row r="%d"><c r="A%d" s="%d"><v>%r</v></c></row>' % (i + 1, i + 1, xfs.index(n), v)
    sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             "<sheetData>" + rows + "</sheetData></worksheet>")
    end = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
           '<row r="1"><c r="A1" t="inlineStr"><is><t>Fin</t></is></c></row></sheetData></worksheet>')
    chart = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<chartsheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>')
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<sheets><sheet name="Graphique" sheetId="3" r:id="rId1"/>'
                '<sheet name="Lectures" sheetId="1" r:id="rId2"/>'
                '<sheet name="Fin" sheetId="2" r:id="rId3"/></sheets></workbook>')
    workbook_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                     '<Relationship Id="rId1" Type="%schartsheet" Target="chartsheets/sheet1.xml"/>'
                     '<Relationship Id="rId2" Type="%sworksheet" Target="worksheets/sheet1.xml"/>'
                     '<Relationship Id="rId3" Type="%sworksheet" Target="worksheets/sheet2.xml"/>'
                     '<Relationship Id="rId4" Type="%sstyles" Target="styles.xml"/>'
                     "</Relationships>" % (rel, rel, rel, rel))
    write_zip("lectures.xlsx", [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", workbook_rels),
        ("xl/styles.xml", styles),
        ("xl/chartsheets/sheet1.xml", chart),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/worksheets/sheet2.xml", end),
    ])


def readings_xls():
    wb = xlwt.Workbook(encoding="utf-8")
    wb.add_sheet("Graphique").write(0, 0, "Graphique")
    ws = wb.add_sheet("Lectures")
    for i, (v, f) in enumerate(READINGS):
        style = xlwt.XFStyle()
        style.num_format_str = XLWT_BUILTIN[f] if not isinstance(f, str) else f
        ws.write(i, 0, v, style)
    wb.add_sheet("Fin").write(0, 0, "Fin")
    b = io.BytesIO()
    wb.save(b)
    data = bytearray(b.getvalue())
    # xlwt writes no chart: the first sheet is made one, in the sheet list (BOUNDSHEET)
    # and in the start of its own records (BOF). The stream starts at the second sector.
    stream, p = 512, 512
    while True:
        rid, size = struct.unpack_from("<HH", data, p)
        if rid == 0x0085:
            data[p + 4 + 5] = 2
            bof = stream + struct.unpack_from("<I", data, p + 4)[0]
            assert struct.unpack_from("<H", data, bof)[0] == 0x0809
            struct.pack_into("<H", data, bof + 6, 0x0020)
            break
        p += 4 + size
    with open("lectures.xls", "wb") as f:
        f.write(data)
    # The stream without xlwt's padding: its last record, the end of the last sheet, is
    # 0A 00 00 00.
    small_stream_xls(bytes(data[512:512 + 4096]).rstrip(b"\0") + b"\0" * 3, "lectures-mini.xls")


def small_stream_xls(stream, path):
    """A compound file holding the workbook stream, of less than 4096 bytes, among its small
    streams: header, allocation table (sector 0), directory (1), small streams' table (2)
    and the small streams' own stream (3 on)."""
    assert len(stream) < 4096
    FREE, END, FATSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
    mini = stream + b"\0" * (-len(stream) % 64)
    mini_sectors = (len(mini) + 511) // 512
    fat = [FATSECT, END, END] + [4 + i for i in range(mini_sectors - 1)] + [END]
    fat += [FREE] * (128 - len(fat))
    minifat = [i + 1 for i in range(len(mini) // 64 - 1)] + [END]
    minifat += [FREE] * (128 - len(minifat))

    def entry(name, kind, child, start, size):
        n = (name + "\0").encode("utf-16le")
        return (n + b"\0" * (64 - len(n)) + struct.pack("<HBB", len(n), kind, 1) +
                struct.pack("<III", FREE, FREE, child) + b"\0" * 36 + struct.pack("<II", start, size) +
                b"\0" * 4)

    directory = (entry("Root Entry", 5, 1, 3, len(mini)) + entry("Workbook", 2, FREE, 0, len(stream)) +
                 b"\0" * 256)
    header = (bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1]) + b"\0" * 16 +
              struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6 +
              struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 2, 1, END, 0) +
              struct.pack("<109I", 0, *([FREE] * 108)))
    with open(path, "wb") as f:
        f.write(header + struct.pack("<128I", *fat) + directory + struct.pack("<128I", *minifat) +
                mini + b"\0" * (mini_sectors * 512 - len(mini)))


if __name__ == "__main__":
    competitors_xlsx()
    long_xlsx()
    big_xlsx()
    empty_xlsx()
    cases_xlsx()
    oversized_xlsx()
    sheetless_xlsx()
    not_workbooks()
    competitors_xls()
    big_xls()
    readings_xlsx()
    readings_xls()
