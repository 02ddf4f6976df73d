#!/usr/bin/env bash
# Brings the English translation files up to date with the texts in the sources (new
# texts are added unfinished, texts gone from the sources are dropped); then translate
# the unfinished ones in Qt Linguist (`linguist translations/ui_en.ts`) or by hand.
# The dialogs' and the editor's texts and the importers' messages are in
# translations/ui_en.ts, the rest (the main window, the messages of the run, the
# programs and the sound) in translations/app_en.ts.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=lupdate
# -I src: the sources include their headers from src/, where lupdate finds the classes
# (and so the namespaces of their contexts).
options=(-source-language ru -target-language en -no-obsolete -locations none -silent -I src)
"$lupdate" "${options[@]}" src/ui src/programs/import -ts translations/ui_en.ts
"$lupdate" "${options[@]}" src/app src/core src/programs/*.cpp src/programs/*.h src/programs/library src/audio \
  src/video src/paint -ts translations/app_en.ts
