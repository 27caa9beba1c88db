"""The layer order of the project's folders, shared by scripts/check-layers and scripts/check-links.

Lowest first. Folders on one line are siblings and must not use each other; a tuple on a
line is a column of folders, lowest first: each may use the ones before it in its column (and
every line below), nothing else of its line. A folder's sub-folders (its tests/ too) belong
to it. A folder of the order that does not exist yet is allowed. Below database/modules each sub-folder other than tests/ is a feature's own data
modules: it may use the shared modules of database/modules, never another feature's, and the
shared modules use no feature's. The data layers (NO_WIDGETS) use no Qt Widgets header.
"""
from __future__ import annotations

import os
from dataclasses import dataclass

LAYERS = [
    ["core"],
    ["platform/db", "platform/files", "platform/net"],
    ["platform/ui", "platform/richtext"],
    ["foundation"],
    ["base"],
    # The controls and the database folders stand side by side: neither uses the other.
    ["controls", ("database/sql", "database/schema", "database/definition", "database/modules")],
    ["printing"],
    ["windows"],
    ["mail"],
    ["addresses"],
    ["organiser"],
    ["attendance"],
    ["cashbook"],
    ["admin"],
    ["blog"],
    ["fees"],
    ["sampledata"],
    ["main", "setup"],
    # Measuring programs and fuzz targets stand above everything they measure.
    ["bench", "fuzz"],
]
# Where each folder stands: (line, column on the line, place in the column).
PLACE = {folder: (rank, column, depth)
         for rank, line in enumerate(LAYERS)
         for column, entry in enumerate(line)
         for depth, folder in enumerate(entry if isinstance(entry, tuple) else (entry,))}
RANK = {folder: place[0] for folder, place in PLACE.items()}
FEATURE_PARENT = "database/modules"
# The data layers: their sources (tests aside) include no header of Qt Widgets; the windows that
# show their data stand in the window folders.
NO_WIDGETS = ("database/sql", "database/schema", "database/definition", "database/modules")
# The feature folders: the lines between the windows and the programs. A feature includes no file
# of another feature (its tests may, but not another feature's window kit, a header named
# ...Fenster.h): another feature's window opens through a hook, what two features share lives in
# windows/.
FEATURES = tuple(folder for folder, rank in RANK.items() if RANK["windows"] < rank < RANK["main"])
WINDOW_KIT_SUFFIX = "Fenster.h"
# What the test programs share: no layer of its own (see the two checks for its rule).
TESTSUPPORT = "testsupport"


@dataclass(frozen=True)
class Unit:
    """Where a file or target stands: its layer folder (its line, column and place in the
    column) and, below database/modules, its feature."""
    rank: int
    folder: str
    feature: str | None = None
    column: int = 0
    depth: int = 0

    def __str__(self):
        return f"{self.folder}/{self.feature}" if self.feature else self.folder


def unit_of(folder):
    """The Unit of a folder given relative to the project root; TESTSUPPORT for the test
    support; None for a folder outside the order."""
    parts = [p for p in folder.replace(os.sep, "/").split("/") if p not in ("", ".")]
    if parts[:1] == [TESTSUPPORT]:
        return TESTSUPPORT
    for depth in range(len(parts), 0, -1):
        layer = "/".join(parts[:depth])
        if layer in PLACE:
            feature = None
            if layer == FEATURE_PARENT and depth < len(parts) and parts[depth] != "tests":
                feature = parts[depth]
            rank, column, place = PLACE[layer]
            return Unit(rank, layer, feature, column, place)
    return None


def fault_of(user, used):
    """Why the unit `user` must not use the unit `used`, or None when it may."""
    one_line = used.rank == user.rank
    if used.rank > user.rank or (one_line and used.column == user.column and used.depth > user.depth):
        return f"which stands above {user.folder}"
    if one_line and used.column != user.column:
        return f"which stands on one line with {user.folder}"
    if used.folder != user.folder:
        return None
    if used.feature is not None and used.feature != user.feature:
        if user.feature is None:
            return f"a feature's modules, which the shared modules of {FEATURE_PARENT} must not use"
        return f"another feature's modules, which {user} must not use"
    return None
