"""Prints a DBF table as python3-dbfread reads it: one line per field
("F", name, type, length, decimals) and one per record ("R" for live, "D"
for deleted records) with its values separated by tabs.

usage: dbfdump.py TABLE ENCODING raw|parsed
raw: each value is the hex of the field's bytes (memo fields left out);
parsed: each value as dbfread gives it (text, number, date, truth value or
None), memo fields with the text dbfread reads from the memo file."""
import sys

from dbfread import DBF


def show(value):
    if value is None:
        return "None"
    if hasattr(value, "isoformat"):
        return value.isoformat()
    return str(value)


def main():
    path, encoding, mode = sys.argv[1:4]
    table = DBF(path, encoding=encoding, raw=True, ignore_missing_memofile=True)
    parsed = DBF(path, encoding=encoding, ignore_missing_memofile=True, load=True) if mode == "parsed" else None
    table.load()
    for field in table.fields:
        print("F", field.name, field.type, field.length, field.decimal_count, sep="\t")
    for kind, records, parsed_records in (("R", table.records, parsed and parsed.records),
                                          ("D", table.deleted, parsed and parsed.deleted)):
        for index, record in enumerate(records):
            values = []
            for field in table.fields:
                raw = record[field.name]
                if mode == "raw":
                    if field.type != "M":
                        values.append(raw.hex())
                else:
                    values.append(show(parsed_records[index][field.name]))
            print(kind, *values, sep="\t")


main()
