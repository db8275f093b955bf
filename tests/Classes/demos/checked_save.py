"""The player's save as the sessions read it back: the preferences file's lines ("<kind>\t<key>\t<value>") and
the checked values' checksums (an MD5 of the kind, the secret, the key's salt slot's text and the value)."""
import hashlib
import re


def read_prefs(path):
    prefs = {}
    for line in open(path):
        fields = line.rstrip("\n").split("\t")
        if len(fields) == 3:
            prefs[fields[1]] = fields[2]
    return prefs


def salt_keys(header_path):
    """The 60 salt slots' texts: the 43 checked keys of GameStateKeys.h, then empty ones."""
    header = open(header_path).read()
    table = header[header.index("kCheckedKeys[43] = {"):]
    keys = re.findall(r'"([^"]*)"', table[:table.index("};")])
    assert len(keys) == 43, "the salt table's keys were not found"
    return keys + [""] * (60 - len(keys))


def check_int(prefs, keys, key, expected):
    """None when the checked int `key` holds `expected` with its checksum, else what is wrong."""
    value, slot = prefs.get(key), int(prefs.get(key + ".idx", "-1"))
    if value != expected:
        return "%s is %s, not %s" % (key, value, expected)
    if not 0 <= slot < 60 or prefs.get(key + ".chk") != hashlib.md5(
            ("int|Brenzil.Vorna.Secret.2741|%s|%s" % (keys[slot], expected)).encode()).hexdigest():
        return "%s's checksum does not match (salt slot %d)" % (key, slot)
    return None


def check_text(prefs, keys, key):
    """(value, None) when the checked text `key` is saved with its checksum, else (value, what is wrong)."""
    value, slot = prefs.get(key), int(prefs.get(key + ".idx", "-1"))
    if value is None:
        return value, "%s is not saved" % key
    if not 0 <= slot < 60 or prefs.get(key + ".chk") != hashlib.md5(
            ("string|Brenzil.Vorna.Secret.2741|%s|%s" % (keys[slot], value)).encode()).hexdigest():
        return value, "%s's checksum does not match (salt slot %d)" % (key, slot)
    return value, None


def write_prefs(path, values, keys):
    """Rewrites the preferences file with `values` ({key: (kind, value)}, kind "i" an int, "s" a text, "c"
    a checked text, "ci" a checked int): a checked value gets its salt slot (kept, or slot 0 for a new key)
    and its checksum; every other line is kept as it was."""
    lines = [line.rstrip("\n").split("\t") for line in open(path)]
    rows = {fields[1]: fields for fields in lines if len(fields) == 3}

    def put(kind, key, value):
        if key in rows:
            rows[key][0], rows[key][2] = kind, value
        else:
            rows[key] = [kind, key, value]
            lines.append(rows[key])

    for key, (kind, value) in values.items():
        if kind in ("i", "s"):
            put(kind, key, value)
            continue
        if key + ".idx" not in rows:
            put("i", key + ".idx", "0")
        slot = int(rows[key + ".idx"][2])
        word = "int" if kind == "ci" else "string"
        put("i" if kind == "ci" else "s", key, value)
        put("s", key + ".chk", hashlib.md5(("%s|Brenzil.Vorna.Secret.2741|%s|%s" % (word, keys[slot], value)).encode()).hexdigest())
    with open(path, "w") as out:
        for fields in lines:
            out.write("\t".join(fields) + "\n")
