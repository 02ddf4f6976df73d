#!/usr/bin/env python3
"""Keeps the folders' dependencies pointing one way:

    programs <- core <- audio, video, paint <- ui <- app        (cli beside ui)

Fails, naming file and line, when a file includes from a folder its own may not use (a
test folder mirrors the source folder of its name), when a source file's quoted
include does not name its folder, or when a windowless library is compiled against Qt
Widgets (read from the compile commands of a configured build, given as the argument).
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

ALLOWED = {
    "programs": {"programs"},
    "core": {"programs", "core"},
    "audio": {"programs", "core", "audio"},
    "video": {"programs", "core", "video"},
    "paint": {"programs", "core", "paint"},
    "ui": {"programs", "core", "audio", "video", "paint", "ui"},
    "app": {"programs", "core", "audio", "video", "paint", "ui", "app"},
    "cli": {"programs", "core", "audio", "paint", "cli"},
}
WINDOWLESS = {"programs", "core", "audio", "video", "paint", "cli"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def check_includes(problems):
    for top in ("src", "tests"):
        for path in sorted((ROOT / top).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".inc"):
                continue
            parts = path.relative_to(ROOT / top).parts
            folder = parts[0] if len(parts) > 1 else None
            if folder not in ALLOWED:
                continue  # test support and the tests' own main files
            text = path.read_text(encoding="utf-8")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                if match.group(1).endswith(".moc"):
                    continue  # made by AUTOMOC beside the build
                target = match.group(1).split("/")[0] if "/" in match.group(1) else None
                where = f"{path.relative_to(ROOT)}:{number}"
                if target is None or target not in ALLOWED:
                    if top == "src":
                        problems.append(f'{where}: "{match.group(1)}" does not name its folder')
                elif target not in ALLOWED[folder]:
                    problems.append(f'{where}: {folder}/ may not include from {target}/ ("{match.group(1)}")')


def check_widgets(build, problems):
    commands = build / "compile_commands.json"
    if not commands.exists():
        problems.append(f"{commands} is missing: configure the build first")
        return
    for entry in json.loads(commands.read_text()):
        source = pathlib.Path(entry["file"]).resolve()
        try:
            parts = source.relative_to(ROOT / "src").parts
        except ValueError:
            continue
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        if parts[0] in WINDOWLESS and "QtWidgets" in command:
            problems.append(f"src/{'/'.join(parts)}: a windowless library is built with Qt Widgets")


def main():
    problems = []
    check_includes(problems)
    check_widgets(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "release").resolve(), problems)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
