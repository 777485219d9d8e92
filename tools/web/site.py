"""Assembles the web site from the linked game (tapbrawl.js, .wasm) and its
asset packages (tapbrawl-data.js and .data, tapbrawl-later.js and .data):
the page in its release or test flavour, the app icons and manifest, the
service worker with this version's file list, and beside every file its
gzip and brotli forms for scripts/serve-web.sh to send.

Usage: site.py --linked DIR --first DIR --later DIR --web WEB_SRC --icon PNG --flavour release|test --out DIR
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

import brotli

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icons  # noqa: E402

GAME_FILES = ['tapbrawl.js', 'tapbrawl.wasm']
# The assets the first frame needs, fetched with the code.
FIRST_FILES = ['tapbrawl-data.js', 'tapbrawl.data']
# Fetched once the game runs: what the first frame does not need.
LATER_FILES = ['tapbrawl-later.js', 'tapbrawl-later.data']
ICON_SIZES = [48, 192, 512]
# Lines between these markers exist only in the test page: the developer
# options of the address, the analytics link, the test hooks' log lines.
TEST_ONLY = re.compile(r'[ \t]*<!-- test-only -->.*?<!-- /test-only -->\n|[ \t]*// test-only\n.*?// /test-only\n', re.S)


def page(template, flavour, sizes):
    text = open(template, encoding='utf-8').read()
    if flavour == 'release':
        text = TEST_ONLY.sub('', text)
    else:
        text = text.replace('<!-- test-only -->\n', '').replace('<!-- /test-only -->\n', '')
        text = text.replace('// test-only\n', '').replace('// /test-only\n', '')
    for marker in ('test-only',):
        if marker in text:
            raise SystemExit(f'site: unbalanced {marker} marker in {template}')
    return text.replace('__SIZES__', json.dumps(sizes, sort_keys=True))


def manifest():
    return json.dumps({
        'name': 'TapBrawl',
        'short_name': 'TapBrawl',
        'description': '点击格斗 · A one-tap fighting game',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'orientation': 'portrait',
        'background_color': '#000000',
        'theme_color': '#000000',
        'icons': [{'src': f'icon-{size}.png', 'sizes': f'{size}x{size}', 'type': 'image/png', 'purpose': 'any'}
                  for size in ICON_SIZES[1:]],
    }, ensure_ascii=False, indent=1) + '\n'


def compress(path, quality):
    """Writes path.gz and path.br where they are smaller than the file."""
    raw = open(path, 'rb').read()
    for suffix, packed in (('.gz', gzip.compress(raw, 9, mtime=0)), ('.br', brotli.compress(raw, quality=quality))):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
        if len(packed) < len(raw):
            with open(path + suffix, 'wb') as out:
                out.write(packed)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--linked', required=True)
    parser.add_argument('--first', required=True)
    parser.add_argument('--later', required=True)
    parser.add_argument('--web', required=True)
    parser.add_argument('--icon', required=True)
    parser.add_argument('--flavour', choices=['release', 'test'], required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--brotli-quality', type=int, default=11)
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    for name in os.listdir(args.out):
        path = os.path.join(args.out, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    for name in GAME_FILES:
        shutil.copyfile(os.path.join(args.linked, name), os.path.join(args.out, name))
    for name in FIRST_FILES:
        shutil.copyfile(os.path.join(args.first, name), os.path.join(args.out, name))
    for name in LATER_FILES:
        shutil.copyfile(os.path.join(args.later, name), os.path.join(args.out, name))
    width, height, pixels = icons.read_png(args.icon)
    for size in ICON_SIZES:
        icon = os.path.join(args.out, f'icon-{size}.png')
        icons.write_png(icon, size, icons.resample(width, height, pixels, size))
        # A palette, as the sprites have: the big icon is fetched with the offline copy on a first visit.
        # The portrait is drawn in flat colours, so no dithering: the same picture in fewer bytes.
        if shutil.which('pngquant'):
            subprocess.run(['pngquant', '--quality=75-100', '--nofs', '--speed', '1', '--strip', '--skip-if-larger',
                            '--force', '--output', icon, '--', icon], check=False)
    with open(os.path.join(args.out, 'manifest.webmanifest'), 'w', encoding='utf-8') as out:
        out.write(manifest())
    # The page's loading bar counts the bytes of the files it fetches itself.
    sizes = {name: os.path.getsize(os.path.join(args.out, name)) for name in GAME_FILES + FIRST_FILES}
    with open(os.path.join(args.out, 'index.html'), 'w', encoding='utf-8') as out:
        out.write(page(os.path.join(args.web, 'index.html'), args.flavour, sizes))

    # The version is the content of every file it caches: any change is a new cache.
    cached = sorted(os.listdir(args.out))
    digest = hashlib.sha256()
    for name in cached:
        digest.update(name.encode() + b'\0' + open(os.path.join(args.out, name), 'rb').read())
    worker = open(os.path.join(args.web, 'sw.js'), encoding='utf-8').read()
    worker = worker.replace("'__VERSION__'", json.dumps(digest.hexdigest()[:16]))
    worker = worker.replace("['__FILES__']", json.dumps(cached))
    with open(os.path.join(args.out, 'sw.js'), 'w', encoding='utf-8') as out:
        out.write(worker)

    for name in sorted(os.listdir(args.out)):
        compress(os.path.join(args.out, name), args.brotli_quality)


if __name__ == '__main__':
    main()
