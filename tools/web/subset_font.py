#!/usr/bin/env python3
"""Cuts the characters the game shows out of Noto Sans CJK SC for the browser build.

The whole collection is about 19.5 MB a weight; the game needs a few hundred characters:
every non-ASCII character in its configuration, scenes and sources, plus all of printable
ASCII (player names, numbers) and the common CJK punctuation.
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

# Where the texts live: the configuration and scenes, and the strings in the sources.
TEXT_GLOBS = ["assets/**/*.json", "game/**/*.cpp", "game/**/*.h", "app/**/*.cpp", "host/**/*.cpp",
              "tools/assetgen/**/*.cpp"]
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "，。！？：；、“”‘’（）《》…—·￥【】％＋－×÷"
WEIGHTS = {"Regular": "NotoSansCJK-Regular.ttc", "Bold": "NotoSansCJK-Bold.ttc"}
FAMILY_NAME = "Noto Sans CJK SC"


def game_characters(root: pathlib.Path) -> str:
    chars = set(EXTRA)
    for pattern in TEXT_GLOBS:
        for path in root.glob(pattern):
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars.update(ch for ch in text if ord(ch) > 0x7F and ch.isprintable())
    return "".join(sorted(chars))


def simplified_chinese_index(collection: pathlib.Path) -> int:
    fonts = TTCollection(str(collection)).fonts
    for index, font in enumerate(fonts):
        if font["name"].getDebugName(1) == FAMILY_NAME:
            return index
    raise SystemExit(f"subset_font: no face '{FAMILY_NAME}' in {collection}")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--fonts", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    text = game_characters(args.root)
    for weight, file in WEIGHTS.items():
        source = args.fonts / file
        if not source.is_file():
            print(f"subset_font: {source} not found (install fonts-noto-cjk)", file=sys.stderr)
            return 1
        target = args.out / f"TapBrawlSans-{weight}.otf"
        options = subset.Options()
        options.font_number = simplified_chinese_index(source)
        # The game draws through FreeType alone, horizontally: no shaping
        # (GSUB, GPOS, GDEF) and no vertical metrics, so neither is shipped,
        # nor the glyphs only a ligature or a vertical form would reach.
        options.layout_features = []
        options.drop_tables += ["GSUB", "GPOS", "GDEF", "VORG", "vhea", "vmtx"]
        # The names that say what the font is and under which licence.
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
        options.notdef_outline = True
        font = subset.load_font(str(source), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, str(target), options)
        print(f"subset_font: {target.name}: {len(text)} characters, {target.stat().st_size // 1024} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
