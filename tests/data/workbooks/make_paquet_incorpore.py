#!/usr/bin/env python3
"""Writes paquet-incorpore.xlsx: concurrents.xlsx with a package embedded as its last part,
stored, as a spreadsheet program writes an embedded workbook. The inner archive's end record
lies in the last bytes of the workbook, before the workbook's own."""
import zipfile

FIXED_DATE = (2024, 1, 1, 0, 0, 0)

with open("concurrents.xlsx", "rb") as f:
    inner = f.read()
src = zipfile.ZipFile("concurrents.xlsx")
with zipfile.ZipFile("paquet-incorpore.xlsx", "w", zipfile.ZIP_DEFLATED) as out:
    for info in src.infolist():
        out.writestr(zipfile.ZipInfo(info.filename, FIXED_DATE), src.read(info.filename),
                     zipfile.ZIP_DEFLATED)
    out.writestr(zipfile.ZipInfo("xl/embeddings/Package1.xlsx", FIXED_DATE), inner,
                 zipfile.ZIP_STORED)
