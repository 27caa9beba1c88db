"""The layer order of the project's folders, shared by scripts/check-layers and scripts/check-links.

Lowest first. Folders on one line are siblings and must not use each other; a folder's
sub-folders (its tests/ too) belong to it. A folder of the order that does not exist yet is
allowed. Below database/modules each sub-folder other than tests/ is a feature's own data
modules: it may use the shared modules of database/modules, never another feature's, and the
shared modules use no feature's.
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
    ["controls"],
    ["database/sql"],
    ["database/schema"],
    ["database/definition"],
    ["database/modules"],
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
RANK = {folder: rank for rank, line in enumerate(LAYERS) for folder in line}
FEATURE_PARENT = "database/modules"
# What the test programs share: no layer of its own (see the two checks for its rule).
TESTSUPPORT = "testsupport"


@dataclass(frozen=True)
class Unit:
    """Where a file or target stands: its layer folder and, below database/modules, its feature."""
    rank: int
    folder: str
    feature: str | None = None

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
        if layer in RANK:
            feature = None
            if layer == FEATURE_PARENT and depth < len(parts) and parts[depth] != "tests":
                feature = parts[depth]
            return Unit(RANK[layer], layer, feature)
    return None


def fault_of(user, used):
    """Why the unit `user` must not use the unit `used`, or None when it may."""
    if used.rank > user.rank:
        return f"which stands above {user.folder}"
    if used.folder != user.folder:
        return f"which stands on one line with {user.folder}" if used.rank == user.rank else None
    if used.feature is not None and used.feature != user.feature:
        if user.feature is None:
            return f"a feature's modules, which the shared modules of {FEATURE_PARENT} must not use"
        return f"another feature's modules, which {user} must not use"
    return None
