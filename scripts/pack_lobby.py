#!/usr/bin/env python3
"""Packs the title's lobby, advert and lobby-icon bundles from their sources and keeps the game data in step.

    scripts/pack_lobby.py            writes data/bundles/{lobby,advert,lobbyicons}.zip, the bundles' CRCs
                                     into data/game_data.json and the built-in game data
                                     data/resources/gData.json (the game data the title falls back on)
    scripts/pack_lobby.py --check    fails when any of those files is not what the sources make

Each bundle's sources are data/lobby_bundles/<bundle>/: bundle.json names the bundle, its version and its
assets in order; every asset is the file at its path there. The zips are written with fixed times and
order, so the same sources always give the same bytes.
"""
import io
import json
import pathlib
import sys
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pack_stage import content_crc  # noqa: E402  (one content CRC for every bundle)

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "data" / "lobby_bundles"
BUNDLES = ROOT / "data" / "bundles"
GAME_DATA = ROOT / "data" / "game_data.json"
BUILT_IN = ROOT / "data" / "resources" / "gData.json"
# The bundle folder, its file, and its key under "bundle" in the game data.
LOBBY_BUNDLES = [("lobby", "lobby.zip", "lobby"), ("advert", "advert.zip", "ad"),
                 ("lobbyicons", "lobbyicons.zip", "lobbyIcon")]


def pack(folder):
    src = SOURCES / folder
    desc = json.loads((src / "bundle.json").read_text())
    assets = [(a["path"], a["type"], (src / a["path"]).read_bytes()) for a in desc["assets"]]
    for path, kind, data in assets:
        if kind != "text":
            json.loads(data)  # every JSON asset must parse, as the engine checks at load
    crc = content_crc([(p, d) for p, _, d in assets])
    manifest = {"name": desc["name"], "version": desc["version"], "crc": crc,
                "assets": [{"path": p, "type": t} for p, t, _ in assets]}
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, data in [("manifest.json", json.dumps(manifest, indent=2).encode())] + \
                          [(p, d) for p, _, d in assets]:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            z.writestr(info, data, compresslevel=9)
    return buf.getvalue(), desc["version"], crc


def outputs():
    files = {}
    game = json.loads(GAME_DATA.read_text())
    bundle = game.setdefault("bundle", {})
    for folder, out, key in LOBBY_BUNDLES:
        data, version, crc = pack(folder)
        files[BUNDLES / out] = data
        entry = bundle.get(key, {})
        entry.update({"sNo": entry.get("sNo", 0), "ver": version, "url": out, "crc": crc})
        bundle[key] = entry
    text = (json.dumps(game, indent=1, ensure_ascii=False) + "\n").encode()
    files[GAME_DATA] = text
    files[BUILT_IN] = text
    return files


def main():
    files = outputs()
    if "--check" in sys.argv[1:]:
        stale = [p for p, data in files.items() if not p.exists() or p.read_bytes() != data]
        for p in stale:
            print("pack_lobby: %s is not what the sources make; run scripts/pack_lobby.py" % p.relative_to(ROOT),
                  file=sys.stderr)
        return 1 if stale else 0
    for p, data in files.items():
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(data)
        print("pack_lobby: wrote %s (%d bytes)" % (p.relative_to(ROOT), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
