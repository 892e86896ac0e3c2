"""HURDAT2 read the way Python users read it today: pandas reads the file whole, the header rows
are told from the data rows, each data row gets its storm's id, the coordinates become numbers,
and one line per storm is made for a picker (id, name, year, positions, first date).

Usage: python3 hurdat2_pandas.py FILE [REPEATS]. Prints one line per timed read: seconds.
A first, untimed read lets pandas load what it loads lazily.
"""
import sys
import time

import pandas as pd


def coordinate(column, negative):
    text = column.str.strip()
    value = text.str[:-1].astype(float)
    return value.where(text.str[-1] != negative, -value)


def read_hurdat2(path):
    df = pd.read_csv(path, header=None, names=range(21), skipinitialspace=True, dtype=str,
                     keep_default_na=False)
    is_header = df[3] == ""
    headers = df[is_header]
    storms = pd.DataFrame({
        "id": headers[0].str.strip(),
        "name": headers[1].str.strip(),
        "positions": headers[2].astype(int),
    })
    df["id"] = df[0].where(is_header).ffill()
    data = df[~is_header]
    track = pd.DataFrame({
        "id": data["id"],
        "date": data[0].astype(int),
        "time": data[1].astype(int),
        "lat": coordinate(data[4], "S"),
        "lon": coordinate(data[5], "E"),
    })
    storms["year"] = storms["id"].str[4:].astype(int)
    storms["first_date"] = storms["id"].map(track.groupby("id", sort=False)["date"].first())
    lines = [f"{s.id}  {s.name}  {s.year}  {s.positions} positions  from {s.first_date:08d}"
             for s in storms.itertuples()]
    return storms, track, lines


def main():
    path = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    read_hurdat2(path)
    for _ in range(repeats):
        start = time.perf_counter()
        read_hurdat2(path)
        print(f"{time.perf_counter() - start:.6f}", flush=True)


if __name__ == "__main__":
    main()
