// The reference peer for our save-file codec: Mono's own BinaryFormatter.
//
//   peer write CASE FILE       serializes a record (fresh, populated, mixed, menu, position) to
//                              FILE and dumps the serialized values to FILE.txt
//   peer write-untyped CASE FILE   the same in the TypesWhenNeeded style (class records without
//                              member types, primitives written raw)
//   peer read FILE OUT.txt     deserializes FILE and dumps its values to OUT.txt
//   peer rewrite FILE OUT      deserializes FILE and serializes the result again to OUT
//   peer bench CASE N          times N serializations and deserializations in memory
//   peer serve CASE            the same in rounds on request, warm: each line "N" read from
//                              stdin times N each way and answers "SER DE" (microseconds per
//                              run); ends at the end of the input
//
// The dump walks the values exactly as the formatter sees them (GetObjectData for ISerializable
// types, the serializable fields otherwise), numbering every reference object the first time it
// is met, so two dumps are equal only if the values and the sharing of objects are equal.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Cases {
    static SaveLoad.PlayerDataV Fresh() {
        var d = new SaveLoad.PlayerDataV();
        d._saveOnLevelVs = new bool[6];
        d._LevelIndexVs = 0;
        var keys = new bool[50];
        keys[0] = true;
        d._keyGetOnlevel = keys;
        d._fanaricVs = 0;
        d._leveldetaleGetVs = new int[6];
        d.CurentPlayerHelthSv = 3;
        d._detaleNameFree = new List<string>();
        d._detaleNamePoint = new List<string>();
        d._pointNamberId = new List<int>();
        d._detaleNameInventar = new List<string>();
        d._zaglushkaDerev = null;
        d._doorOpenSV = null;
        d._ghostTutorialOk = false;
        d._ghostKristall = 0;
        d._ghostTimer = 0f;
        d._ghosOk = false;
        d._playerDiedAll = false;
        d._pauseButton = true;
        d._kompasButton = true;
        d.LevelADSOpen = new bool[6];
        d._playerPoss = new Dictionary<int, List<PlayerSpaunPoint>>();
        d._diction = new Dictionary<int, List<PrefGo>>();
        d._doorzaglushak = new Dictionary<int, List<DoorZaglushka>>();
        return d;
    }

    // Three levels recorded: per level a player position, a clock detail at a spawn point and
    // an opened plug. The detail names are built, so each is its own string object.
    static SaveLoad.PlayerDataV Populated() {
        var d = Fresh();
        d._saveOnLevelVs[1] = d._saveOnLevelVs[2] = d._saveOnLevelVs[3] = true;
        d._LevelIndexVs = 3;
        d._fanaricVs = 1;
        d._keyGetOnlevel[3] = d._keyGetOnlevel[7] = true;
        d._leveldetaleGetVs[1] = 10;
        d._leveldetaleGetVs[2] = 8;
        d._leveldetaleGetVs[3] = 4;
        d.CurentPlayerHelthSv = 2;
        d._ghostTutorialOk = true;
        d._ghostKristall = 2;
        d._pauseButton = false;
        d._kompasButton = false;
        for (int i = 0; i < 6; i++) d.LevelADSOpen[i] = true;
        for (int level = 1; level <= 3; level++) {
            var pos = new List<PlayerSpaunPoint>();
            pos.Add(new PlayerSpaunPoint(level, 10.5f * level, 1.25f, -20f * level));
            d._playerPoss[level] = pos;
            var items = new List<PrefGo>();
            items.Add(new PrefGo(level, level + 2, false, "Detal_" + level.ToString(CultureInfo.InvariantCulture)));
            d._diction[level] = items;
            var doors = new List<DoorZaglushka>();
            doors.Add(new DoorZaglushka(level, 1, true, 0));
            d._doorzaglushak[level] = doors;
        }
        return d;
    }

    // Everything the formatter does that the game's own files rarely show: longer lists of
    // records, shared and repeated
    // strings, null runs of every length, a cleared list that keeps its capacity, zero-valued
    // struct slots, a shared array, a dictionary with removed entries, a shared list, a null
    // value, a cleared dictionary, long and non-ASCII strings.
    static SaveLoad.PlayerDataV Mixed() {
        var d = Populated();
        // "KeyRoom" is one literal: the three levels share the string object.
        for (int level = 1; level <= 3; level++) {
            var items = d._diction[level];
            for (int i = 0; i < level; i++) items.Add(new PrefGo(level, i, false, "Detal_" + i.ToString(CultureInfo.InvariantCulture)));
            items.Add(new PrefGo(level, true, "KeyRoom", 3.5f * level, 0.5f, 7.25f));
            items.Add(new PrefGo(level, 0, true, "Detal_hand", true));
            d._doorzaglushak[level].Add(new DoorZaglushka(level, 2, true, "door"));
        }
        string shared = "shared name";
        d._detaleNameFree.Add(shared);
        d._detaleNameFree.Add(shared);
        d._detaleNameFree.Add(new string('x', 3));
        d._detaleNameFree.Add("xxx");
        d._detaleNameFree.Add(null);
        d._detaleNameFree.Add(shared);
        for (int i = 0; i < 257; i++) d._detaleNamePoint.Add("p" + i.ToString(CultureInfo.InvariantCulture));
        d._detaleNamePoint.Clear();
        for (int i = 1; i <= 5; i++) d._pointNamberId.Add(i * 11);
        d._detaleNameInventar.Add(shared);
        d._detaleNameInventar.Add(new string('л', 100));
        d._detaleNameInventar.Add("Сдох \"quoted\" \\ tab\t");
        d._keyGetOnlevel = d.LevelADSOpen;
        d._zaglushkaDerev = new bool[] { true, false, true };
        d._doorOpenSV = new bool[0];
        d._ghostTimer = -2.5f;
        for (int i = 0; i < 3; i++) {
            var e = new SaveLoad.PlayerDataV.EnemySaveData();
            e.Position.x = i + 0.5f;
            e.Position.y = -i;
            e.Position.z = 100f * i;
            d._enemysData.Add(e);
        }
        var sharedList = new List<PlayerSpaunPoint>();
        sharedList.Add(new PlayerSpaunPoint(9, 1f, 2f, 3f));
        d._playerPoss[4] = sharedList;
        d._playerPoss.Remove(2);
        d._playerPoss[5] = null;
        d._playerPoss[3] = sharedList;
        d._playerPoss.Remove(7);
        d._diction[4] = new List<PrefGo>();
        d._diction[5] = new List<PrefGo>();
        var p = new PrefGo(4, 6, false, shared);
        d._diction[4].Add(p);
        d._diction[4].Add(p);
        d._diction[6] = d._diction[4];
        d._doorzaglushak.Clear();
        return d;
    }

    static SaveLoad.Datamenu Menu() {
        var m = new SaveLoad.Datamenu();
        m._moseSpeed = 0.5f;
        m._privasilinkOk = true;
        m._TogleHand = false;
        return m;
    }

    static SaveLoadBigL.PlayerDataV Position() {
        var p = new SaveLoadBigL.PlayerDataV();
        p.PlPosX = 1.5f;
        p.PlPosY = 2f;
        p.PlPosZ = -3.25f;
        return p;
    }

    public static object Make(string name) {
        switch (name) {
            case "fresh": return Fresh();
            case "populated": return Populated();
            case "mixed": return Mixed();
            case "menu": return Menu();
            case "position": return Position();
        }
        throw new ArgumentException("unknown case " + name);
    }
}

sealed class ByReference : IEqualityComparer<object> {
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

sealed class Dumper {
    readonly Dictionary<object, int> seen = new Dictionary<object, int>(new ByReference());
    readonly StringBuilder text = new StringBuilder();
    int next = 1;

    public static string Dump(object root) {
        var d = new Dumper();
        d.Value(0, "root", root);
        return d.text.ToString();
    }

    void Line(int indent, string s) { text.Append(' ', indent * 2).Append(s).Append('\n'); }

    static string Primitive(object v) {
        if (v is bool) return (bool)v ? "true" : "false";
        if (v is float) return "0x" + BitConverter.ToInt32(BitConverter.GetBytes((float)v), 0).ToString("X8");
        if (v is double) return "0x" + BitConverter.DoubleToInt64Bits((double)v).ToString("X16");
        if (v is char) return ((int)(char)v).ToString(CultureInfo.InvariantCulture);
        return Convert.ToString(v, CultureInfo.InvariantCulture);
    }

    static string Quote(string s) {
        var b = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"' || c == '\\') b.Append('\\').Append(c);
            else if (c < 0x20) b.Append("\\u").Append(((int)c).ToString("X4"));
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }

    static string ElementName(Type t) {
        if (t.IsPrimitive) return t.Name;
        if (t == typeof(string)) return "String";
        if (t == typeof(object)) return "Object";
        return t.FullName;
    }

    void Value(int indent, string label, object v) {
        string head = label + ": ";
        if (v == null) { Line(indent, head + "null"); return; }
        Type t = v.GetType();
        if (t.IsPrimitive) { Line(indent, head + t.Name + " " + Primitive(v)); return; }
        if (!t.IsValueType) {
            int id;
            if (seen.TryGetValue(v, out id)) { Line(indent, head + "-> #" + id); return; }
            id = next++;
            seen[v] = id;
            head += "#" + id + " ";
        }
        if (v is string) { Line(indent, head + "String " + Quote((string)v)); return; }
        if (t.IsArray) {
            var a = (Array)v;
            Type et = t.GetElementType();
            string shape = ElementName(et) + "[" + a.Length + "]";
            if (et.IsPrimitive) {
                var parts = new string[a.Length];
                for (int i = 0; i < a.Length; i++) parts[i] = Primitive(a.GetValue(i));
                Line(indent, head + shape + " [" + string.Join(", ", parts) + "]");
                return;
            }
            Line(indent, head + shape);
            for (int i = 0; i < a.Length; i++) Value(indent + 1, "[" + i + "]", a.GetValue(i));
            return;
        }
        var ser = v as ISerializable;
        if (ser != null) {
            var si = new SerializationInfo(t, new FormatterConverter());
            ser.GetObjectData(si, new StreamingContext(StreamingContextStates.All));
            Line(indent, head + si.FullTypeName);
            foreach (SerializationEntry e in si) Value(indent + 1, e.Name, e.Value);
            return;
        }
        Line(indent, head + t.FullName);
        var members = FormatterServices.GetSerializableMembers(t);
        var values = FormatterServices.GetObjectData(v, members);
        for (int i = 0; i < members.Length; i++) Value(indent + 1, members[i].Name, values[i]);
    }
}

static class Peer {
    static readonly UTF8Encoding Utf8 = new UTF8Encoding(false);

    static byte[] Serialize(object o, FormatterTypeStyle style = FormatterTypeStyle.TypesAlways) {
        var s = new MemoryStream();
        var f = new BinaryFormatter();
        f.TypeFormat = style;
        f.Serialize(s, o);
        return s.ToArray();
    }

    static object Deserialize(byte[] bytes) {
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
    }

    // Microseconds per run of n serializations of o, then of n deserializations of bytes.
    static void Time(object o, byte[] bytes, int n, out double ser, out double de) {
        var w = Stopwatch.StartNew();
        for (int i = 0; i < n; i++) Serialize(o);
        ser = w.Elapsed.TotalMilliseconds * 1000.0 / n;
        w.Restart();
        for (int i = 0; i < n; i++) Deserialize(bytes);
        de = w.Elapsed.TotalMilliseconds * 1000.0 / n;
    }

    static int Main(string[] args) {
        try {
            switch (args.Length > 0 ? args[0] : "") {
                case "write": {
                    object o = Cases.Make(args[1]);
                    File.WriteAllBytes(args[2], Serialize(o));
                    File.WriteAllText(args[2] + ".txt", Dumper.Dump(o), Utf8);
                    return 0;
                }
                case "write-untyped": {
                    object o = Cases.Make(args[1]);
                    File.WriteAllBytes(args[2], Serialize(o, FormatterTypeStyle.TypesWhenNeeded));
                    File.WriteAllText(args[2] + ".txt", Dumper.Dump(o), Utf8);
                    return 0;
                }
                case "read":
                    File.WriteAllText(args[2], Dumper.Dump(Deserialize(File.ReadAllBytes(args[1]))), Utf8);
                    return 0;
                case "rewrite":
                    File.WriteAllBytes(args[2], Serialize(Deserialize(File.ReadAllBytes(args[1]))));
                    return 0;
                case "bench": {
                    object o = Cases.Make(args[1]);
                    int n = int.Parse(args[2], CultureInfo.InvariantCulture);
                    byte[] bytes = Serialize(o);
                    double ser, de;
                    Time(o, bytes, n, out ser, out de);
                    Console.WriteLine("{0} bytes, serialize {1:F1} us, deserialize {2:F1} us", bytes.Length, ser, de);
                    return 0;
                }
                case "serve": {
                    object o = Cases.Make(args[1]);
                    byte[] bytes = Serialize(o);
                    // Both ways run and compiled before the first round is timed.
                    for (int i = 0; i < 200; i++) Deserialize(Serialize(o));
                    Console.WriteLine("{0} bytes", bytes.Length);
                    Console.Out.Flush();
                    string line;
                    while ((line = Console.In.ReadLine()) != null) {
                        double ser, de;
                        Time(o, bytes, int.Parse(line, CultureInfo.InvariantCulture), out ser, out de);
                        Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "{0:F3} {1:F3}", ser, de));
                        Console.Out.Flush();
                    }
                    return 0;
                }
            }
            Console.Error.WriteLine("usage: peer write CASE FILE | write-untyped CASE FILE | read FILE OUT.txt | rewrite FILE OUT | bench CASE N | serve CASE");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
