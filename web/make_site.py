#!/usr/bin/env python3
"""Assembles the static site of the web page.

    make_site.py --page web/ --module build-wasm/web/glossa-web --version 1.8.0
                 --out build-web/ data/RUBETA.DAT data/RUBETA.PRO ...

The site holds the page's files, the module (glossa-web.js and .wasm) and
each data file gzip-compressed under a name that carries its SHA-256
(data/RUBETA.<hash>.DAT.gz), so that a host may keep every file for ever and
a changed file is a new name. The page decompresses the data itself (the
browser's DecompressionStream), so any static server serves the site as it
is. index.html gets the manifest (each data file's name, address, size and
hash, and the module's hash) written into it, so that the page knows what to
load without a request of its own.
"""

import argparse
import gzip
import hashlib
import json
import shutil
from pathlib import Path

PAGE_FILES = ["licence.html", "page.css", "page.js", "glossa.js", "loader_worker.js",
              "choices.js", "data_store.js", "messages.js", "readings_menu.js", "word_list.js",
              "zip.js", "zip_worker.js"]
MANIFEST_MARK = "<!--GLOSSA_MANIFEST-->"


def sha256(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=Path)
    parser.add_argument("--module", required=True, help="the module's path without .js/.wasm")
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("data", nargs="+", type=Path)
    args = parser.parse_args()

    out: Path = args.out
    if out.exists():
        shutil.rmtree(out)
    (out / "data").mkdir(parents=True)

    for name in PAGE_FILES:
        shutil.copyfile(args.page / name, out / name)
    wasm = Path(args.module + ".wasm").read_bytes()
    shutil.copyfile(args.module + ".js", out / "glossa-web.js")
    (out / "glossa-web.wasm").write_bytes(wasm)

    files = {}
    for path in args.data:
        raw = path.read_bytes()
        digest = sha256(raw)
        packed = gzip.compress(raw, compresslevel=9, mtime=0)
        stored = f"data/{path.stem}.{digest[:16]}{path.suffix}.gz"
        (out / stored).write_bytes(packed)
        files[path.name] = {"url": stored, "size": len(raw), "packedSize": len(packed),
                            "sha256": digest}

    manifest = {"version": args.version, "module": sha256(wasm)[:16], "files": files}
    index = (args.page / "index.html").read_text(encoding="utf-8")
    if MANIFEST_MARK not in index:
        raise SystemExit("index.html has no " + MANIFEST_MARK)
    script = ("<script>window.GLOSSA_MANIFEST = " +
              json.dumps(manifest, ensure_ascii=False, sort_keys=True) + ";</script>")
    index = index.replace(MANIFEST_MARK, script).replace("@VERSION@", args.version)
    (out / "index.html").write_text(index, encoding="utf-8")
    licence = (out / "licence.html").read_text(encoding="utf-8").replace("@VERSION@", args.version)
    (out / "licence.html").write_text(licence, encoding="utf-8")


if __name__ == "__main__":
    main()
