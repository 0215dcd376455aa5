#!/usr/bin/env python3
"""Checks that the program's folders include downward only.

The folders stand in layers, lowest first; the windows' folders share one
layer, and so do the plug-ins. A file may include headers of its own layer
and of the layers below it. The includes that run upward today are listed in
ALLOWED; any other fails the check, and an entry that no longer occurs is
named so that it can go. Run from anywhere:

    python3 scripts/layers.py [SOURCE-TREE]
"""

import os
import re
import sys

LAYERS = [
    ["toolkit"],
    ["core"],
    ["entities"],
    ["invoice"],
    ["printing"],
    ["editor", "catalogue", "settings"],
    ["plugins"],
]

# (including file, included header) of every upward include that exists today.
ALLOWED = {
    ("core/CurrencyCalculatorFrame.cpp", "Currency.h"),
    ("core/EntityPluginProxy.cpp", "Entity.h"),
    ("core/ReportWindow.cpp", "DBIconList.h"),
    ("core/Splash.cpp", "MNBThread.h"),
    ("core/Tobrel.cpp", "InvoiceStatusIcons.h"),
    ("core/TobrelCommandLine.cpp", "InvoiceXMLImport.h"),
    ("core/TobrelSettings.cpp", "DownloadCurrencyRatesFromMNB.h"),
    ("core/TobrelSettings.cpp", "Invoice.h"),
    ("core/TobrelSettings.cpp", "PartnerCheckThread.h"),
    ("core/TobrelWindow.cpp", "MNBThread.h"),
    ("core/TobrelWindow.cpp", "SettingsWindow.h"),
    ("core/TobrelWindowNavigation.cpp", "CatalogueWindows.h"),
    ("core/TobrelWindowNavigation.cpp", "Invoice.h"),
    ("core/TobrelWindowNavigation.cpp", "InvoiceDataWindow.h"),
    ("core/TobrelWindowNavigation.cpp", "InvoiceListWindow.h"),
    ("core/main.cpp", "SetupWizard.h"),
    ("entities/DBIconListPrint.cpp", "Document.h"),
    ("entities/ListPrinting.cpp", "Document.h"),
    ("entities/ListPrinting.cpp", "PrinterConfirmation.h"),
    ("entities/ListPrinting.cpp", "Span.h"),
    ("invoice/InvoiceLoading.cpp", "RatesLoader.h"),
}

SOURCE = (".h", ".hpp", ".c", ".cpp")
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def main():
    tree = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    layer_of = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
    headers = {}  # header name -> the top folders that hold one of that name
    sources = []
    for top in layer_of:
        for folder, _, names in os.walk(os.path.join(tree, top)):
            for name in names:
                if name.endswith(SOURCE):
                    path = os.path.join(folder, name)
                    sources.append(os.path.relpath(path, tree).replace(os.sep, "/"))
                    if name.endswith((".h", ".hpp")):
                        headers.setdefault(name, set()).add(top)
    found = set()
    for source in sorted(sources):
        top = source.split("/")[0]
        with open(os.path.join(tree, source), encoding="utf-8", errors="replace") as text:
            for line in text:
                included = INCLUDE.match(line)
                if not included:
                    continue
                name = os.path.basename(included.group(1))
                holders = headers.get(name, set())
                # A header of the file's own folder is the one the compiler takes.
                if top in holders:
                    continue
                if any(layer_of[holder] > layer_of[top] for holder in holders):
                    found.add((source, name))
    upward = sorted(found - ALLOWED)
    for source, name in upward:
        print("%s includes %s from a higher layer" % (source, name))
    for source, name in sorted(ALLOWED - found):
        print("no longer upward, can leave the list: %s includes %s" % (source, name))
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
