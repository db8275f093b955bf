#!/usr/bin/env python3
"""The sample data check: the whole built data folder (build/Data) as the player meets it.

- every level of the build settings loads in the player with no "corrupted" file, no missing script and no
  missing type, and no text it looks up on loading is missing (--player; each level a short headless run);
- every text key that the scripts or the data use exists in every language table (the stage information's
  dialogue speakers and numbered lines among them), and no table text holds a comma (the game splits its
  rows at every one);
- every table row the scripts index by id exists (enemies, enemy levels, items, stages, skills, waves);
- every prefab and resource path the scripts and tables name is in the resource container of mainData (each
  story stage's backdrop, the backdrop prefab's path followed by its scenery, among them);
- the physics manager's settings hold the values it has with the physics kit unless content/data.txt
  gives others.

Each failure names the file, the object and the key. --self-test shows that the check fails when one text,
one row or one field is taken out of a copy of the folder (the copy's bytes changed in place).

Usage: SampleDataCheck.py --data <folder> --source <repository> [--player <VornaPlayer>] [--work <folder>]
       SampleDataCheck.py --self-test --data <folder> --source <repository> --work <folder>
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import struct
import subprocess
import sys

CLASS_GAME_OBJECT = 1
CLASS_CAMERA = 20
CLASS_AUDIO_LISTENER = 81
CLASS_TEXT_ASSET = 49
CLASS_PHYSICS_MANAGER = 55
CLASS_BUILD_SETTINGS = 141
CLASS_RESOURCE_MANAGER = 147


# ---- The serialized files ----

class SerializedFile:
    """The object table and object bytes of a data file (layout 9, little-endian objects)."""

    def __init__(self, path):
        self.path = path
        self.name = os.path.basename(path)
        with open(path, 'rb') as f:
            self.bytes = f.read()
        b = self.bytes
        _, _, version, data_offset = struct.unpack('>IIII', b[:16])
        if version != 9:
            raise ValueError(f'{self.name}: layout {version}, not 9')
        at = b.index(b'\0', 20) + 1
        _, _, _, count = struct.unpack('<iiii', b[at:at + 16])
        at += 16
        self.objects = {}
        self.records = {}
        for _ in range(count):
            local_id, start, size, _, class_id, _ = struct.unpack('<iIIihH', b[at:at + 20])
            self.records[local_id] = at
            at += 20
            self.objects[local_id] = (class_id, data_offset + start, size)

    def of_class(self, class_id):
        return [(i, self.object_bytes(i)) for i, (c, _, _) in sorted(self.objects.items()) if c == class_id]

    def object_bytes(self, local_id):
        _, start, size = self.objects[local_id]
        return self.bytes[start:start + size]

    def object_offset(self, local_id):
        return self.objects[local_id][1]


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def int32(self):
        value, = struct.unpack_from('<i', self.data, self.at)
        self.at += 4
        return value

    def float32(self):
        value, = struct.unpack_from('<f', self.data, self.at)
        self.at += 4
        return value

    def text(self):
        size = self.int32()
        value = self.data[self.at:self.at + size]
        self.at = (self.at + size + 3) & ~3
        return value.decode('utf-8', 'replace')


def text_assets(file):
    """name -> text of every text asset of the file."""
    texts = {}
    for _, data in file.of_class(CLASS_TEXT_ASSET):
        r = Reader(data)
        name = r.text()
        texts[name] = r.text()
    return texts


def container_paths(main):
    paths = set()
    for _, data in main.of_class(CLASS_RESOURCE_MANAGER):
        r = Reader(data)
        for _ in range(r.int32()):
            paths.add(r.text())
            r.int32()
            r.int32()
    return paths


def build_levels(main):
    for _, data in main.of_class(CLASS_BUILD_SETTINGS):
        r = Reader(data)
        return [r.text() for _ in range(r.int32())]
    return []


# ---- The tables, as the game splits them ----

def lines_of(text):
    """Lines ending at LF, CR or CR LF; a break at the very end gives no empty last line."""
    lines = re.split(r'\r\n|\r|\n', text)
    if lines and lines[-1] == '':
        lines.pop()
    return lines


def table_rows(text):
    return [line.split(',') for line in lines_of(text)[1:]]


# ---- The keys the scripts and the data use ----

# Dotted literals of the scripts that are no text keys: preference keys written through PlayerPrefs.
NOT_TEXT_KEYS = {'online.applied'}
# Resource folders the scripts read that the sample data leaves empty on purpose: the effect preview's three
# folders (a developer's tool that lists whatever effects they hold).
NOT_RESOURCE_PATHS = {'effects/oneshot', 'effects/looping', 'effects/auras'}

LITERAL = re.compile(r'"([a-z][a-z0-9_]*\.[a-z0-9_.]*)"')
CONSTANT = re.compile(r'\b(k\w+)\s*(?:\[\d*\])?\s*=')


_QUOTED_LINES = {}


def quoted_script_lines(source):
    """[(path, line number, line)] of the scripts' sources (.cpp, .h under scripts/, in walk order) whose lines
    hold a double quote: the only lines a literal can be on. Read once per source folder (the self-test checks
    several copies of the data against the same scripts)."""
    if source not in _QUOTED_LINES:
        found = []
        for folder, _, files in os.walk(os.path.join(source, 'scripts')):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    found.extend((path, number, line) for number, line in enumerate(f, 1) if '"' in line)
        _QUOTED_LINES[source] = found
    return _QUOTED_LINES[source]


def script_keys(source, prefixes):
    """(exact keys, key prefixes) of the scripts' literals: {key: 'file:line'}."""
    exact, prefix = {}, {}
    for path, number, line in quoted_script_lines(source):
        constant = CONSTANT.search(line)
        for m in LITERAL.finditer(line):
            key = m.group(1)
            if key in NOT_TEXT_KEYS or key.split('.')[0] not in prefixes:
                continue
            where = f'{os.path.relpath(path, source)}:{number}'
            is_prefix = key.endswith(('.', '_')) or (constant and 'Prefix' in constant.group(1))
            (prefix if is_prefix else exact).setdefault(key, where)
    return exact, prefix


def role_keys(source, prefixes):
    keys = {}
    with open(os.path.join(source, 'content', 'roles.txt'), encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            cells = [c.strip() for c in line.split('|')]
            if len(cells) == 6 and cells[1] == 'key' and re.fullmatch(r'[a-z][a-z0-9_]*\.[a-z0-9_.]*[a-z0-9]', cells[2]) \
                    and cells[2].split('.')[0] in prefixes:
                keys[cells[2]] = f'content/roles.txt:{number}'
    return keys


def int_or_none(text):
    try:
        return int(text.strip())
    except ValueError:
        return None


def ids(rows):
    return {v for v in (int_or_none(r[0]) for r in rows if r) if v is not None}


def data_keys(tables):
    """The keys the tables name and the numbered families the scripts build from table ids."""
    keys = {}

    def add(key, where):
        keys.setdefault(key, where)

    for row in tables.get('items', []):
        if len(row) > 7 and re.fullmatch(r'item\.[a-z0-9_.]+', row[7]):
            add(row[7], f'tables/items row {row[0]} column 7')
        if len(row) > 12 and row[12].strip() == '9':
            add(f'item.material_{row[0]}', f'tables/items row {row[0]} (a material)')
            add(f'menu.material.desc_{row[0]}', f'tables/items row {row[0]} (a material)')
    for material in range(101, 109):
        add(f'item.material_{material}', 'the inventory\'s material rows 1 to 8')
        add(f'menu.material.desc_{material}', 'the inventory\'s material rows 1 to 8')
    for row in tables.get('stages', []):
        for column in (4, 5):
            if len(row) > column and row[column]:
                add(row[column], f'tables/stages row {row[0]} column {column}')
    for row in tables.get('list_labels', []):
        if len(row) > 1 and row[1]:
            add(row[1], f'tables/list_labels row {row[0]} column 1')
    for enemy in sorted(ids(tables.get('enemies', []))):
        add(f'enemy.name.{enemy}', f'tables/enemies row {enemy} (its name over its bar)')
    for skill in sorted(ids(tables.get('skills', []))):
        if skill >= 100:
            add(f'skill.name.{skill}', f'tables/skills row {skill}')
            add(f'skill.info.{skill}', f'tables/skills row {skill}')
    for tier, count in ((1, 3), (2, 3), (3, 5)):
        for line in range(1, count + 1):
            add(f'ending.tier{tier}.line{line}', f'the tier ending of tier limit {tier}')
    # A stage key's dialogue: its speaker's name and its numbered lines ("<stage key>_<line>").
    for row in tables.get('stage_info', []):
        count = int_or_none(row[3]) if len(row) > 3 else None
        if count and count > 0:
            add(row[2], f'tables/stage_info row {row[0]} (the dialogue\'s speaker)')
            for line in range(1, count + 1):
                add(f'{row[0]}_{line}', f'tables/stage_info row {row[0]} (dialogue line {line} of {count})')
    return keys


# ---- The checks ----

class Check:
    def __init__(self):
        self.problems = []

    def fail(self, file, obj, key, what):
        self.problems.append(f'{file}: {obj}: {key}: {what}')


def check_texts(check, texts, source):
    languages = sorted(name for name in texts if name.startswith('texts_'))
    if not languages:
        check.fail('resources.assets', 'tables/texts_*', '-', 'no language table')
        return
    tables = {}
    for name in languages:
        keys = {}
        for number, line in enumerate(lines_of(texts[name])[1:], 2):
            columns = line.split(',')
            if len(columns) != 2:
                check.fail('resources.assets', f'tables/{name} line {number}', columns[0],
                           'a row is a key and one text with no comma' if len(columns) > 2 else 'a row without a text')
            keys.setdefault(columns[0], columns[1] if len(columns) > 1 else '')
        tables[name] = keys
    prefixes = {k.split('.')[0] for keys in tables.values() for k in keys if '.' in k} | {'enemy', 'ending'}
    exact, _ = script_keys(source, prefixes)
    used = dict(exact)
    for key, where in role_keys(source, prefixes).items():
        used.setdefault(key, where)
    table_texts = {n: table_rows(t) for n, t in texts.items() if not n.startswith('texts_')}
    for key, where in data_keys(table_texts).items():
        used.setdefault(key, where)
    for name in languages:
        for key, where in sorted(used.items()):
            if key not in tables[name]:
                check.fail('resources.assets', f'tables/{name}', key, f'no text (looked up by {where})')
            elif tables[name][key].strip() == '':
                check.fail('resources.assets', f'tables/{name}', key, f'an empty text (looked up by {where})')


def check_rows(check, texts):
    tables = {name: table_rows(text) for name, text in texts.items() if not name.startswith('texts_')}
    for needed in ('enemies', 'enemy_levels', 'items', 'stages', 'stage_levels', 'waves', 'skills', 'reward_pool'):
        if needed not in tables:
            check.fail('resources.assets', f'tables/{needed}', '-', 'the table is missing')
    enemies = ids(tables.get('enemies', []))
    levels = ids(tables.get('enemy_levels', []))
    items = ids(tables.get('items', []))
    waves = ids(tables.get('waves', []))

    def named(table, row, first, last, known, what):
        for column in range(first, min(last, len(row) - 1) + 1):
            value = int_or_none(row[column])
            if value not in (None, 0) and value not in known:
                check.fail('resources.assets', f'tables/{table} row {row[0]} column {column}', value, f'no {what} row')

    for row in tables.get('waves', []):
        named('waves', row, 6, 17, enemies, 'enemies')
    for row in tables.get('enemy_pools', []):
        named('enemy_pools', row, 1, 28, enemies, 'enemies')
    for row in tables.get('challenges', []):
        named('challenges', row, 2, 13, enemies, 'enemies')
    for row in tables.get('stage_levels', []):
        named('stage_levels', row, 3, 12, levels, 'enemy_levels')
    for row in tables.get('reward_pool', []):
        named('reward_pool', row, 1, 1, items, 'items')
    for row in tables.get('rewards', []):
        named('rewards', row, 1, 1, items, 'items')
    chapter_rows = ids(tables.get('stage_levels', []))
    for row in tables.get('stages', []):
        stage, chapter = int_or_none(row[0]), int_or_none(row[1]) if len(row) > 1 else None
        for tier in range(1, 6):
            if stage is not None and stage * 10 + tier not in waves:
                check.fail('resources.assets', f'tables/stages row {stage}', stage * 10 + tier, 'no waves row at this tier')
            # The special stages (ids from 1000) are of no chapter.
            if chapter is not None and stage < 1000 and chapter + tier * 10 not in chapter_rows:
                check.fail('resources.assets', f'tables/stages row {stage}', chapter + tier * 10, 'no stage_levels row')
    # The battle's levels: the chapter rows' and the player's (up to 147); the title's enemy gallery shows the
    # enemies at the enemy level of no battle, 0.
    for level in range(0, 148):
        if level not in levels:
            check.fail('resources.assets', 'tables/enemy_levels', level, 'no enemy level row')
    # Every skill a socket can hold, and the starting weapon's.
    for skill in list(range(101, 109)) + list(range(201, 205)):
        if skill not in ids(tables.get('skills', [])):
            check.fail('resources.assets', 'tables/skills', skill, 'no skill row')
    return tables


def check_resources(check, paths, tables, source):
    def need(path, where):
        if path.lower() not in paths:
            check.fail('mainData', 'ResourceManager', path, f'no resource at the path ({where})')

    for row in tables.get('enemies', []):
        if len(row) > 3 and '/' in row[3]:
            need(row[3], f'tables/enemies row {row[0]}, its model')
    languages = {os.path.splitext(n)[0] for n in os.listdir(os.path.join(source, 'content', 'languages'))}
    for table in ('texts_en', 'texts_de') + tuple(sorted(tables)):
        need(('languages/' if table in languages else 'tables/') + table, 'the game\'s tables')
    backdrop = None
    with open(os.path.join(source, 'content', 'roles.txt'), encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            cells = [c.strip() for c in line.split('|')]
            if len(cells) == 6 and cells[1] == 'prefab' and cells[3] == 'now':
                need(cells[2], f'content/roles.txt:{number}')
            if len(cells) == 6 and cells[0] == 'StageBackdropPrefab':
                backdrop = cells[2]
    # Every story stage's backdrop: the backdrop prefab's path followed by the stage's scenery name.
    for row in tables.get('stages', []):
        stage = int_or_none(row[0])
        if backdrop and stage is not None and stage < 10000 and len(row) > 3 and row[3]:
            need(backdrop + row[3], f'tables/stages row {row[0]}, the backdrop of its scenery')
    # The scripts' resource paths: their literals under a folder the container uses ("enemies/...",
    # "characters/...": a path, or a folder that LoadAll reads and that holds at least one resource).
    folders = {p.split('/')[0] for p in paths if '/' in p}
    path_literal = re.compile(r'"([a-z][a-z_]*/[A-Za-z0-9_/]*[A-Za-z0-9_])"')
    for path, number, line in quoted_script_lines(source):
        constant = CONSTANT.search(line)
        if constant and 'Prefix' in constant.group(1):
            continue
        for m in path_literal.finditer(line):
            value = m.group(1).lower()
            if value.split('/')[0] not in folders or value in NOT_RESOURCE_PATHS:
                continue
            if value not in paths and not any(p.startswith(value + '/') for p in paths):
                check.fail('mainData', 'ResourceManager', m.group(1),
                           f'no resource at the path or under it ({os.path.relpath(path, source)}:{number})')


# The settings the physics kit holds, as the manager has them with the kit, by their place after the
# gravity and the default material, and the declaration keys that may change them.
PHYSICS_SETTINGS = [('m_BounceThreshold', 'bounceThreshold', 2.0), ('m_SleepVelocity', 'sleepVelocity', 0.15),
                    ('m_SleepAngularVelocity', 'sleepAngularVelocity', 0.14),
                    ('m_MaxAngularVelocity', 'maxAngularVelocity', 7.0),
                    ('m_MinPenetrationForPenalty', 'minPenetrationForPenalty', 0.01)]


def check_physics(check, main, source):
    managers = main.of_class(CLASS_PHYSICS_MANAGER)
    if len(managers) != 1:
        check.fail('mainData', 'PhysicsManager', '-', f'{len(managers)} physics managers')
        return
    declared = set()
    with open(os.path.join(source, 'content', 'data.txt'), encoding='utf-8') as f:
        for line in f:
            words = line.split()
            if words:
                declared.add(words[0])
    local_id, data = managers[0]
    r = Reader(data)
    gravity = [r.float32() for _ in range(3)]
    if abs(gravity[1] + 9.81) > 1e-4 or gravity[0] != 0 or gravity[2] != 0:
        if 'gravity' not in declared:
            check.fail('mainData', f'PhysicsManager {local_id}', 'm_Gravity', f'{gravity}, not (0, -9.81, 0)')
    r.int32()
    r.int32()
    for field, key, expected in PHYSICS_SETTINGS:
        value = r.float32()
        if key not in declared and abs(value - expected) > 1e-6:
            check.fail('mainData', f'PhysicsManager {local_id}', field, f'{value:g}, not {expected:g} (the kit\'s)')
    iterations = r.int32()
    if not 1 <= iterations <= 100 or (iterations != 6 and 'solverIterationCount' not in declared):
        check.fail('mainData', f'PhysicsManager {local_id}', 'm_SolverIterationCount', f'{iterations}, not 6')


LEVEL_FAULTS = [('corrupted', 'a file read as corrupted'), ('Unable to find type', 'a missing script type'),
                ('The referenced script on this Behaviour is missing!', 'a missing script'),
                ('No text for the key: ', 'a missing text'),
                ('No Texture memory available to upload', 'a texture uploaded without pixels')]


def run_level(player, data, work, level):
    scene = os.path.splitext(os.path.basename(level))[0]
    bundle = os.path.join(work, 'levels', scene)
    shutil.rmtree(bundle, ignore_errors=True)
    os.makedirs(bundle)
    os.symlink(os.path.abspath(data), os.path.join(bundle, 'Data'))
    env = dict(os.environ, VORNA_BUNDLE_PATH=bundle, VORNA_HOME=os.path.join(bundle, 'home'), VORNA_FIRST_LEVEL=scene,
               VORNA_HEADLESS_CLOCK='virtual', VORNA_HEADLESS_SCREEN='284x160@1', VORNA_LANGUAGES='en',
               VORNA_HEADLESS_SCRIPT='launch active ticks:40 terminate', VORNA_PLATFORM='headless',
               MESA_SHADER_CACHE_DISABLE='true')
    try:
        done = subprocess.run([player], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        output = done.stdout.decode('utf-8', 'replace')
        with open(os.path.join(bundle, 'output.log'), 'w', encoding='utf-8') as log:
            log.write(output)
        return scene, done.returncode, output
    except subprocess.TimeoutExpired:
        return scene, -1, 'timed out'


def check_levels(check, main, player, data, work):
    levels = build_levels(main)
    if not levels:
        check.fail('mainData', 'BuildSettings', 'levels', 'no level')
        return
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        runs = list(pool.map(lambda level: run_level(player, data, work, level), levels))
    if runs and runs[0][1] == 77:
        return 77
    for index, (scene, status, output) in enumerate(runs):
        file = 'mainData' if index == 0 else f'level{index - 1}'
        if status != 0:
            check.fail(file, scene, 'exit status', f'{status}; the end of its output:\n{output[-2000:]}')
        if index > 0 and f"Player: first level '{scene}' queued" not in output:
            check.fail(file, scene, 'VORNA_FIRST_LEVEL', 'the level was not queued')
        elif not re.search(r'level loaded at [0-9.]+: ' + re.escape(scene) + r'$', output, re.M):
            check.fail(file, scene, 'VORNA_FIRST_LEVEL', 'the level did not load')
        for text, what in LEVEL_FAULTS:
            for line in output.split('\n'):
                if text in line:
                    check.fail(file, scene, line.strip()[:300], what)


def check_listeners(check, main, data):
    """Every scene with a camera hears through one audio listener (level 0's scene is in mainData)."""
    levels = build_levels(main)
    for index, level in enumerate(levels):
        name = 'mainData' if index == 0 else f'level{index - 1}'
        file = main if index == 0 else SerializedFile(os.path.join(data, name))
        cameras = len(file.of_class(CLASS_CAMERA))
        listeners = len(file.of_class(CLASS_AUDIO_LISTENER))
        if cameras and listeners != 1:
            check.fail(name, os.path.basename(level), 'AudioListener', f'{listeners} audio listeners beside {cameras} cameras')


def run_check(data, source, player, work):
    check = Check()
    main = SerializedFile(os.path.join(data, 'mainData'))
    resources = SerializedFile(os.path.join(data, 'resources.assets'))
    texts = text_assets(resources)
    check_texts(check, texts, source)
    tables = check_rows(check, texts)
    check_resources(check, container_paths(main), tables, source)
    check_physics(check, main, source)
    check_listeners(check, main, data)
    if player and check_levels(check, main, player, data, work) == 77:
        return None
    return check.problems


# ---- The self-test: one text, one row and one field taken out of a copy ----

def replace_once(path, old, new):
    assert len(old) == len(new)
    with open(path, 'rb') as f:
        data = f.read()
    at = data.find(old)
    if at < 0:
        raise SystemExit(f'self-test: {old!r} is not in {path}')
    with open(path, 'wb') as f:
        f.write(data[:at] + new + data[at + len(old):])


def self_test(data, source, work):
    copy = os.path.join(work, 'self-test', 'Data')
    shutil.rmtree(os.path.dirname(copy), ignore_errors=True)
    shutil.copytree(data, copy)
    failures = []
    if run_check(copy, source, None, work):
        failures.append('the untouched copy fails: ' + '; '.join(run_check(copy, source, None, work)[:5]))
    cases = [
        # The German text of the round reward: its key spelt otherwise, as if the row were gone.
        ('resources.assets', b'\nbattle.round_gems,Runde', b'\nbattle.round_gemX,Runde',
         'resources.assets: tables/texts_de: battle.round_gems: no text'),
        # A comma in a text: the game would cut it there.
        ('resources.assets', b'\nbattle.round_gems,Round cleared!', b'\nbattle.round_gems,Round cleared,',
         'resources.assets: tables/texts_en line'),
        # The boss of chapter 1: its enemy row's id changed, so the row the waves name is gone.
        ('resources.assets', b'\n1001,slime_king,', b'\n1091,slime_king,', ': 1001: no enemies row'),
        # The enemy level of the title's gallery.
        ('resources.assets', b'\n0,100,20,', b'\n9,100,20,', 'resources.assets: tables/enemy_levels: 0: no enemy level row'),
        # The second line of stage 1-2's dialogue, which the stage information counts.
        ('resources.assets', b'\n1021_2,The meadow', b'\n1021_X,The meadow', 'resources.assets: tables/texts_en: 1021_2: no text'),
        # The forest stages' backdrop, by the path the battle screen builds from their scenery.
        ('mainData', b'battle/backdropforest', b'battle/backdropforesx', 'battle/BackdropForest: no resource at the path'),
    ]
    for file, old, new, expected in cases:
        replace_once(os.path.join(copy, file), old, new)
        problems = run_check(copy, source, None, work)
        if not any(expected in p for p in problems):
            failures.append(f'{old!r} -> {new!r}: no problem with "{expected}" among {problems[:5]}')
        replace_once(os.path.join(copy, file), new, old)
    # A field: the physics manager's sleep velocity written as the manager writes it with no kit.
    main = SerializedFile(os.path.join(copy, 'mainData'))
    local_id, _ = main.of_class(CLASS_PHYSICS_MANAGER)[0]
    at = main.object_offset(local_id) + 12 + 8 + 4
    with open(os.path.join(copy, 'mainData'), 'r+b') as f:
        f.seek(at)
        f.write(struct.pack('<f', 1.0))
    problems = run_check(copy, source, None, work)
    if not any(p.startswith('mainData: PhysicsManager 16: m_SleepVelocity: 1') for p in problems):
        failures.append(f'the sleep velocity at 1: not reported among {problems[:5]}')
    # The title's audio listener recorded as an object of another class (as if the component were gone).
    main = SerializedFile(os.path.join(copy, 'mainData'))
    local_id, _ = main.of_class(CLASS_AUDIO_LISTENER)[0]
    with open(os.path.join(copy, 'mainData'), 'r+b') as f:
        f.seek(main.records[local_id] + 12)
        f.write(struct.pack('<ih', CLASS_GAME_OBJECT, CLASS_GAME_OBJECT))
    problems = run_check(copy, source, None, work)
    if not any(p.startswith('mainData: Title.scene: AudioListener: 0 audio listeners') for p in problems):
        failures.append(f'the title without its listener: not reported among {problems[:5]}')
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--data', required=True)
    parser.add_argument('--source', required=True)
    parser.add_argument('--player')
    parser.add_argument('--work', default=os.environ.get('TMPDIR', '/tmp'))
    parser.add_argument('--self-test', action='store_true')
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    if args.self_test:
        failures = self_test(args.data, args.source, args.work)
        for failure in failures:
            print('SampleDataCheck self-test:', failure)
        if not failures:
            print('SampleDataCheck self-test: a removed text, comma-split text, enemy row, enemy level row, '
                  'physics setting and audio listener are each reported')
        return 1 if failures else 0
    problems = run_check(args.data, args.source, args.player, args.work)
    if problems is None:
        print('SampleDataCheck: the player cannot run here')
        return 77
    for problem in problems:
        print('SampleDataCheck:', problem)
    print(f'SampleDataCheck: {len(problems)} problems in {args.data}')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
