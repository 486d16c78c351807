#!/usr/bin/env python3
"""Writes each harness's seed corpus (fuzz/<harness>/corpus/) from the factory
content under assets/content/: the front matters as they stand and a few
lines of each body, picked to show every construct once; the documents that
no factory content holds (settings, trackers, the download server's
answers) are written out here. A few KB a harness;
the corpora are committed, so run this only when the content's form changes.
The index cache harness's seeds are the caches of two of these editions, which
only the program can write: build the target write_index_cache_seeds and run
it on this folder afterwards.

    fuzz/cut_seeds.py
    build-fuzz/fuzz/write_index_cache_seeds fuzz
"""

import hashlib
import json
import os
import re
import shutil

FUZZ = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(FUZZ, '..', 'assets', 'content')


def read(relative):
    with open(os.path.join(CONTENT, relative), encoding='utf-8') as f:
        return f.read()


def split_document(text):
    """The front matter with both fences, and the body lines."""
    end = text.index('\n---\n', 4) + len('\n---\n')
    return text[:end], text[end:].splitlines()


def body_lines(lines, references):
    """The verse lines of the references (and, for body version 2.0, the
    heading lines just before them), in body order."""
    wanted = set(references)
    out = []
    for i, line in enumerate(lines):
        reference = line.split(' ', 1)[0]
        if reference in wanted:
            j = i
            while j > 0 and lines[j - 1].startswith('{'):
                j -= 1
            out.extend(lines[j:i + 1])
    return out


def without_long_values(front_matter):
    """Drops the long copyright text: it shows nothing a short one does not."""
    return re.sub(r'  copyright: \|-\n(    .*\n)+', '  copyright: "public domain"\n', front_matter)


def truncate_books(text, count):
    front, lines = split_document(text)
    body, books = [], 0
    for line in lines:
        if line.startswith('  - uid:'):
            books += 1
            if books > count:
                break
        body.append(line)
    return front + '\n'.join(body) + '\n'


def write_corpus(harness, seeds):
    folder = os.path.join(FUZZ, harness, 'corpus')
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data.encode('utf-8') if isinstance(data, str) else data)


def edition(relative, references):
    front, lines = split_document(read(relative))
    return without_long_values(front) + '\n'.join(body_lines(lines, references)) + '\n'


KJV = 'bibles/bible.en.kjv.ormax'
WEB = 'bibles/bible.en.web.ormax'

REFERENCE_PROFILE = (
    '---\normax:\n  type: "data"\n  version: 1.0\ndata:\n  type: "list"\n  name: "referenceprofile"\n'
    'referenceprofile:\n'
    '  - id: "fr"\n    name: "Français"\n    language_tag: "fr"\n    chapter_verse_separator: ","\n'
    '    verse_range_separator: "-"\n    chapter_span_separator: "–"\n    passage_group_separator: " ; "\n'
    '    list_separator_within_chapter: "."\n    book_name_style: "short"\n'
    '    leading_number_space: "nbsp"\n    include_book_name_on_every_segment: false\n---\n')


def module(mid, kind, install, name, version, size, **more):
    entry = {'id': mid, 'type': kind, 'file': install + '.gz',
             'sha256': hashlib.sha256(install.encode()).hexdigest(), 'name': name, 'version': version,
             'minAppVersion': '1.0.0', 'installName': install, 'bytes': size}
    entry.update(more)
    return entry


# As the download server publishes it: an edition that needs its book table,
# one that carries its notes, a notes module and a book table, with the
# versions and sizes in each form the catalog allows.
CATALOG = {'schema': 2, 'modules': [
    module('bible:fr.lsg', 'bible', 'bible.fr.lsg.ormax', 'Louis Segond 1910', '2024.3.1', 1843200,
           requires=['bible-books:fr']),
    module('bible-books:fr', 'bible-books', 'bible-books.fr.ormax', 'Noms des livres', 3, 20480),
    module('bible:en.web', 'bible', 'bible.en.web.ormax', 'World English Bible', ' 1.0a ', 2048000.9,
           notes='embedded'),
    module('bible-notes:en.web', 'bible-notes', 'bible-notes.en.web.ormax', 'WEB notes', 1.5, 40960,
           links='bible:en.web', requires=['bible:en.web']),
]}

# The first byte of a response seed picks its content type (see
# support/download_input.cpp): 0 JSON, 2 text/plain (Latin-1), 3 US-ASCII.
JSON, LATIN1, ASCII = b'\x00', b'\x02', b'\x03'

TRACKER = (
    '---\normax:\n  type: "tracker"\n  version: 1.0\ntracker:\n  GUIDTracker: "0123456789abcdef0123456789abcdef"\n'
    '  Name: "Through the year"\n  Color: 10092543\n  TargetMode: 1\n  StatLastReadProportion: 1.25\n'
    '  StatReadProportion: 2.5\n  CreatedDate: "2025-01-01"\n  TargetDate: "2025-12-31"\n'
    '  TargetStart: "2025-01-01"\n  StatLastReadDate: "2025-01-09"\n  StatReadDate: "2025-01-10"\n'
    '  readstatus:\n    1: "1;2;3.012"\n    19: "1;23;119.088"\n    43: "3"\n---\n')

# Values as other programs write them: texts for numbers, a real for the
# mode, a date that carries over, a key that is no book.
TRACKER_LENIENT = (
    '---\normax:\n  type: tracker\ntracker:\n  GUIDTracker: "   "\n  Name: 2025\n  Color: " 255 "\n'
    '  TargetMode: 2.0\n  StatReadProportion: "12.5"\n  TargetStart: 2025-3-9\n  TargetDate: "2025-02-30"\n'
    '  StatReadDate: 2025-03-10T08:30:00Z\n  readstatus:\n    5: "1;2"\n    40: 3\n    x: "1"\n    7: ""\n'
    '  Other: kept out\n---\nbody text\n')


def provider_text(text):
    """A text as FuzzedDataProvider.ConsumeRandomLengthString reads it: each
    backslash doubled, then a backslash and another byte to end it."""
    return text.encode('utf-8').replace(b'\\', b'\\\\') + b'\\;'


# The settings harness takes a file's text, then changes, whose picks the
# data provider takes from the input's end and whose texts from its front.
SETTINGS = json.dumps({
    'ui.locale': 'pt_BR', 'theme.preset': 'custom', 'theme.customSeed': 4280253014, 'window.x': -0.0,
    'window.height': 1e308, 'search.defaultCombine': 'phrase', 'bibles.usageDismissed': '["en.kjv"]',
    'unknown.key': {'nested': [1, 2.5, None, 'a \\ b \u00e9']},
}, indent=2, ensure_ascii=False) + '\n'


def main_new_harnesses():
    """The seeds of the passage, pointer, whole-search and round-trip
    harnesses, which can be written out on their own."""
    write_corpus('passage_field', {
        'verse': 'John 3:16',
        'hash_and_chapter': '#Jn 3',
        'french': 'Genèse 1,3',
        'numbered_book': '1 Jean 2',
        'portuguese': 'Sl 119:105',
        'chapter_past_the_end': 'Jude 9',
    })
    write_corpus('data_path_pointer', {
        'absolute': '/media/usb/Lumenar\n',
        'home': '~/Bibles\n',
        'blank_lines_then_relative': '\n \t\n  ../LumenarData  \r\n',
        'double_slash_under_home': '~//etc\r',
        'home_alone': '~\n/second/line\n',
        'dot_segments': '/srv/./data/../lumenar//\n',
    })
    # The first byte of a whole-search seed picks the options: affix (full,
    # prefix, infix, suffix) + 4 x combine (any order, in order, phrase) +
    # 12 x the switches (1 case, 2 accents, 4 punctuation).
    write_corpus('whole_search', {
        'words': '\x01God created',
        'phrase': '\x5d"in the beginning"',
        'wildcards': '\x02light* *ness',
        'scope': '\x0d@NT love',
        'reference': '\x00Jn 3:16-18',
        'references_and_groups': '\x01Ps 119:105; 23:1',
        'scope_at_end': '\x27lamp @Ps',
        'accents': '\x1bGenèse élohim',
        'suffix_in_order': '\x07eth unto',
    })
    write_corpus('settings_round_trip', {
        'settings_then_changes': provider_text(SETTINGS) + b'\x07texte \xc3\xa9\\;' + bytes([0, 3, 1, 0, 2, 5]),
        'broken_file_then_a_flag': provider_text('{"ui.locale": ') + bytes([1, 0]),
        'empty_object_then_a_real': provider_text('{}') + b'\x40\x09\x21\xfb\x54\x44\x2d\x18' + bytes([3, 2]),
    })
    write_corpus('profile_round_trip', {
        'copy_profiles.ormax': read('conf/db.copyprofile.ormax'),
        'typographic_profiles.ormax': read('conf/db.typographicprofile.ormax'),
        'reference_profiles.ormax': REFERENCE_PROFILE,
    })


def main():
    kjv_front = without_long_values(split_document(read(KJV))[0])
    web_front = without_long_values(split_document(read(WEB))[0])
    books_en = read('bibles/bible-books.en.ormax')
    notes_front, notes_lines = split_document(read('bibles/bible-notes.en.web.ormax'))

    write_corpus('ormax_reader', {
        'kjv_front_matter.ormax': kjv_front,
        'web_front_matter.ormax': web_front,
        'books_front_matter.ormax': split_document(books_en)[0],
        'copy_profiles.ormax': read('conf/db.copyprofile.ormax'),
    })
    write_corpus('bible_v1', {
        'genesis_1.ormax': edition(KJV, ['1:1:%d' % v for v in range(1, 6)]),
        'psalm_1_john_3.ormax': edition(KJV, ['19:1:%d' % v for v in range(1, 4)] + ['43:3:16', '43:3:17']),
    })
    write_corpus('bible_v2', {
        'genesis_1.ormax': edition(WEB, ['1:1:1', '1:1:2', '1:1:3']),
        'psalm_3_cross_references.ormax': edition(WEB, ['19:3:1', '19:118:22', '40:1:23', '12:12:4']),
        'words_of_jesus.ormax': edition(WEB, ['43:3:16', '43:3:17', '45:16:25']),
    })
    write_corpus('bible_books', {
        'english.ormax': truncate_books(books_en, 4),
        'french.ormax': truncate_books(read('bibles/bible-books.fr.ormax'), 3),
        'portuguese.ormax': truncate_books(read('bibles/bible-books.pt.ormax'), 3),
    })
    write_corpus('bible_notes', {
        'glossary.ormax': notes_front + '\n'.join(notes_lines[:6]) + '\n',
        'two_anchors.ormax': notes_front + '43:3:16 {&loved The verb is in the past tense.}\n'
                             '{&world|2 Second occurrence.} {&only&begotten Two anchors, one text.}\n'
                             '43:3:17\n',
    })
    write_corpus('profile_lists', {
        'copy_profiles.ormax': read('conf/db.copyprofile.ormax'),
        'typographic_profiles.ormax': read('conf/db.typographicprofile.ormax'),
        'reference_profiles.ormax': REFERENCE_PROFILE,
    })
    # No settings file ships; these are written as the store writes one.
    write_corpus('preferences', {
        'settings.json': json.dumps({
            'ui.locale': 'fr', 'theme.preset': 'spring', 'theme.customSeed': 4280253014,
            'theme.customSeedHue': 152.5, 'window.x': 10.0, 'window.width': 1200.0,
            'window.maximized': False, 'search.defaultAffix': 'prefix',
            'bibles.usageDismissed': '["en.kjv","en.web"]', 'appUpdate.lastCheckSuccessMs': 1738333501000,
            'unknown.key': {'nested': [1, 2.5, None, 'text']},
        }, indent=2, ensure_ascii=False) + '\n',
        'empty_object.json': '{}\n',
    })
    write_corpus('module_catalog', {
        'catalog.json': JSON + json.dumps(CATALOG, indent=2).encode(),
        'latin1_names.json': LATIN1 + json.dumps(
            {'schema': 2, 'modules': [module('bible:pt.acf', 'bible', 'bible.pt.acf.ormax', 'Bíblia', '1', 10)]},
            ensure_ascii=False).encode('latin-1'),
        'ascii_empty.json': ASCII + b'{"schema": 2, "modules": []}',
    })
    write_corpus('release_manifest', {
        'newer.json': JSON + b'{"version": "1.2.0", "url": "https://lumenar.org/download"}',
        'linux_override.json': JSON + json.dumps({
            'version': '1.1.3+9', 'url': 'https://lumenar.org/download',
            'platforms': {'linux': {'url': ' https://lumenar.org/linux '}, 'windows': {'version': '9.0.0'},
                          'mac': 'ignored'}}).encode(),
        'pre_release.json': LATIN1 + b'{"version": "1.2.0-beta.11", "platforms": {"linux": {"version": "  "}}}',
    })
    write_corpus('tracker_document', {
        'through_the_year.ormax': TRACKER,
        'lenient_values.ormax': TRACKER_LENIENT,
    })
    # The first byte of a status seed picks the book, the second a chapter.
    write_corpus('read_status', {
        'chapters_and_verses': b'\x01\x03' + b'1;2;3.012',
        'psalms': b'\x13\x77' + b' 119.088 ;1;;23; 150',
        'whole_genesis': b'\x01\x00' + ';'.join(str(c) for c in range(1, 51)).encode(),
        'last_book': b'\x42\x16' + b'22',
        'no_such_book': b'\x43\x01' + b'1',
    })
    # The first byte of a query seed picks the search options.
    write_corpus('search_query', {
        'phrase': '\x00"in the beginning"',
        'words': '\x11God created the heaven',
        'wildcards': '\x32light* *ness *firm*',
        'quoted_word': '\x75"Yahweh" Spirit’s',
        'accents': '\x30Genèse élohim',
    })
    write_corpus('reference_resolver', {
        'verse': 'John 3:16',
        'ranges_and_groups': 'Jn 3:16-18, 20; 4:2',
        'chapter': '1 John 2',
        'french': 'Genèse 1,1-3 ; 2,4',
        'portuguese': 'Sl 23:1-6',
        'chapter_span': 'Gen 1-3',
    })
    write_corpus('scope_directives', {
        'testament': '@NT love',
        'book_range_at_end': 'light @Gen-Dt',
        'book_list': '@Ps;Prov wisdom',
        'chapters': '@Gen.1-11 flood',
        'keywords_only': '@OT @nt',
        'compact_label': '@1sam David',
    })
    main_new_harnesses()


if __name__ == '__main__':
    main()
