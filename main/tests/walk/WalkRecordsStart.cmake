# CTest's set-up of the confirming walk's parts (cmake -DRECORDS=<folder> -P this file): empties
# the folder of their records and writes the token of this run that each record carries.
file(REMOVE_RECURSE "${RECORDS}")
file(MAKE_DIRECTORY "${RECORDS}")
string(RANDOM LENGTH 24 token)
string(TIMESTAMP now "%Y%m%dT%H%M%S")
file(WRITE "${RECORDS}/Lauf.txt" "${now}-${token}\n")
