"""The versions of the sources, for the scripts' header.
"""

from __future__ import annotations

import json
from pathlib import Path


def package_version(node_modules: Path, name: str) -> str:
    return json.loads((node_modules / name / "package.json").read_text(encoding="utf-8"))["version"]


def dpkg_version(package: str) -> str:
    import subprocess
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                              capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "?"
