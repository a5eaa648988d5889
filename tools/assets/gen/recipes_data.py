"""country_list.db: every country with its calling code, for the sign-in page's drop-down."""

import json
import os
import sqlite3

import core

ISO = "/usr/share/iso-codes/json/iso_3166-1.json"
CODES = os.path.join(core.TOOLS, "data", "calling_codes.tsv")

# Shorter names where the standard's own reads oddly in a list ("Korea, Republic of").
DISPLAY_NAMES = {
    "CD": "Congo (Democratic Republic)", "CG": "Congo", "FM": "Micronesia", "LA": "Laos",
    "MD": "Moldova", "PS": "Palestine", "RU": "Russia", "SY": "Syria", "TZ": "Tanzania",
    "VA": "Vatican City", "VE": "Venezuela", "KR": "South Korea", "KP": "North Korea",
    "BN": "Brunei", "CV": "Cape Verde", "CZ": "Czechia", "SZ": "Eswatini", "TR": "Turkey",
    "TW": "Taiwan", "VN": "Vietnam", "IR": "Iran", "BO": "Bolivia", "SH": "Saint Helena",
    "VG": "Virgin Islands (British)", "VI": "Virgin Islands (U.S.)", "MF": "Saint Martin (French part)",
    "SX": "Sint Maarten (Dutch part)",
    "FK": "Falkland Islands", "KN": "Saint Kitts and Nevis",
    # Short forms where the full name would run into its code in the drop-down's column.
    "BQ": "Caribbean Netherlands", "IO": "British Indian Ocean Terr.",
    "VC": "St Vincent & Grenadines", "MP": "N. Mariana Islands", "PM": "St Pierre & Miquelon",
}
FIRST = "IN"  # the app's home market comes first, so entry 1 of the list is India


def rows():
    with open(ISO, encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    codes = {}
    with open(CODES) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                a2, tel = line.split()
                codes[a2] = int(tel)
    out = []
    for c in countries:
        a2 = c["alpha_2"]
        name = DISPLAY_NAMES.get(a2) or c.get("common_name") or c["name"]
        out.append((name, codes[a2], a2))
    out.sort(key=lambda r: (r[2] != FIRST, r[0].casefold()))
    return out


def country_db(paths):
    db = sqlite3.connect(paths[0])
    db.execute("CREATE TABLE CountriesList (country TEXT NOT NULL, TelCode INTEGER NOT NULL, code TEXT NOT NULL)")
    db.executemany("INSERT INTO CountriesList (country, TelCode, code) VALUES (?, ?, ?)", rows())
    db.commit()
    db.execute("VACUUM")
    db.close()


core.add("country_list", "country_list.db", country_db, inputs=[ISO, CODES])
