"""The hub action session's prepared save: a first play's save with 100 gems, 100 gold, experience 150 (level
2) and three more weapons beside the equipped Short Sword (row 1): a Rune Blade +7 (row 2), a Long Sword +3
(row 3) and a Short Sword (row 4); each value written with its checksum under the key's own salt slot."""
import hashlib, re, sys
prefs_path, header_path = sys.argv[1], sys.argv[2]
lines = [l.rstrip("\n").split("\t") for l in open(prefs_path)]
header = open(header_path).read()
table = header[header.index("kCheckedKeys[43] = {"):]
keys = re.findall(r'"([^"]*)"', table[:table.index("};")]) + [""] * 17
values = {f[1]: f for f in lines if len(f) == 3}
def put(kind, key, value):
    slot = int(values[key + ".idx"][2])
    values[key][2] = value
    values[key + ".chk"][2] = hashlib.md5(("%s|Brenzil.Vorna.Secret.2741|%s|%s" % ("int" if kind == "i" else "string", keys[slot], value)).encode()).hexdigest()
def row(key, state, item, level):
    return ('<Row Serial="%d" State="%s" Item="%d" Category="1" CounterA="%d" CounterB="0" ' % (key, state, item, level)
            + " ".join('Opt%d="0"' % k for k in range(1, 24)) + ' Socket1="0" Socket2="0" Socket3="0" Socket4="0" Mark="Off" />')
put("i", "gs.Gems", "100")
put("i", "gs.Experience0", "150")
put("i", "gs.Gold0", "100")
t = values["gs.Table1"][2]
put("s", "gs.Table1", t.replace("</Rows>", row(2, "Off", 3, 7) + row(3, "Off", 2, 3) + row(4, "Off", 1, 0) + "</Rows>"))
with open(prefs_path, "w") as out:
    for f in lines:
        out.write("\t".join(values.get(f[1], f) if len(f) == 3 else f) + "\n")
