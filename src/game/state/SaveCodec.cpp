/*
 * Turns the three save records into NRBF bytes and back. Writing builds a graph of nodes with an
 * Encoder and serialises its root; reading parses the bytes with the catalog of known classes,
 * then a Decoder copies the root's fields into a record. Both directions take their class layouts
 * from saveClasses, so member names, types and order are set in one place. Identity is kept as
 * well as content: records and strings that several places held as one object are written as one
 * again. Failures reach the caller as text in the error argument.
 */
#include "game/state/SaveCodec.h"

#include <algorithm>
#include <cstddef>
#include <memory_resource>

#include "nrbf/Codec.h"
#include "nrbf/Writer.h"

namespace game {
namespace {

using nrbf::ClassPtr;
using nrbf::Decoder;
using nrbf::Encoder;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::TypeSpec;
using nrbf::Value;
using Progress = SaveLoad::PlayerDataV;

const TypeSpec kInt = TypeSpec::primitiveOf(PrimitiveType::Int32);
const TypeSpec kBool = TypeSpec::primitiveOf(PrimitiveType::Boolean);
const TypeSpec kFloat = TypeSpec::primitiveOf(PrimitiveType::Single);
const TypeSpec kBools = TypeSpec::primitiveArray(PrimitiveType::Boolean);

const TypeRef kStringT = TypeRef::string();
const TypeRef kIntT = TypeRef::primitiveOf(PrimitiveType::Int32);
// Built on first use, from nothing but constants of its own: other files' tests read it while
// their statics are made.
SaveClasses makeSaveClasses() {
    const std::string lib = kSaveLibraryText;
    // These repeat the file-level constants because statics of different source files have no
    // fixed order of initialisation: a caller running early could find kInt and its neighbours not
    // yet constructed.
    const TypeSpec i32 = TypeSpec::primitiveOf(PrimitiveType::Int32);
    const TypeSpec b = TypeSpec::primitiveOf(PrimitiveType::Boolean);
    const TypeSpec f = TypeSpec::primitiveOf(PrimitiveType::Single);
    const TypeSpec bools = TypeSpec::primitiveArray(PrimitiveType::Boolean);
    const TypeRef str = TypeRef::string();
    const TypeRef i32T = TypeRef::primitiveOf(PrimitiveType::Int32);
    SaveClasses c;
    // The type references come first because the layouts below name them inside lists and
    // dictionaries. A reference needs just the name and library, so a layout can mention a class
    // before that class is made.
    c.prefGoT = TypeRef::ofClass("PrefGo", lib);
    c.doorT = TypeRef::ofClass("DoorZaglushka", lib);
    c.pointT = TypeRef::ofClass("PlayerSpaunPoint", lib);
    // Vec3 and EnemySaveData, the two records held by value, pass true here and again to
    // makeClass; change both calls together.
    c.vec3T = TypeRef::ofClass("SaveLoad+PlayerDataV+Vec3", lib, true);
    c.enemyT = TypeRef::ofClass("SaveLoad+PlayerDataV+EnemySaveData", lib, true);
    // Member order matters here: the encoders pass their values by position, so the list in
    // encodePrefGo must follow this one. The decoders look members up by name. The same holds for
    // each class below.
    c.prefGo = nrbf::makeClass("PrefGo", lib,
        {{"_scene", i32}, {"_spPointNamber", i32}, {"_detalFree", b}, {"_namPrefab", TypeSpec::string()},
         {"_hendOfset", b}, {"_svX", f}, {"_svY", f}, {"_svZ", f}});
    c.door = nrbf::makeClass("DoorZaglushka", lib,
        {{"_scene", i32}, {"_zaglushkanamber", i32}, {"_zaglushkaDerevo", b}, {"_doorId", i32}, {"_doorOpen", b}});
    c.point = nrbf::makeClass("PlayerSpaunPoint", lib,
        {{"_levelIndex", i32}, {"PlPonitX", f}, {"PlPonitY", f}, {"PlPonitZ", f}});
    c.vec3 = nrbf::makeClass(c.vec3T.name, lib, {{"x", f}, {"y", f}, {"z", f}}, true);
    c.enemy = nrbf::makeClass(c.enemyT.name, lib, {{"Position", c.vec3T.asMember()}}, true);
    // Twenty-five members, matched one for one by the value list in writeProgressRecord. A member
    // added here needs a value at the same place there and a read in readProgressRecord.
    c.progress = nrbf::makeClass("SaveLoad+PlayerDataV", lib,
        {{"LevelTest", i32},
         {"_saveOnLevelVs", bools},
         {"_LevelIndexVs", i32},
         {"_fanaricVs", i32},
         {"_detaleNameFree", nrbf::listOf(str).asMember()},
         {"_detaleNamePoint", nrbf::listOf(str).asMember()},
         {"_pointNamberId", nrbf::listOf(i32T).asMember()},
         {"_detaleNameInventar", nrbf::listOf(str).asMember()},
         {"_keyGetOnlevel", bools},
         {"_zaglushkaDerev", bools},
         {"_leveldetaleGetVs", TypeSpec::primitiveArray(PrimitiveType::Int32)},
         {"CurentPlayerHelthSv", i32},
         {"_doorOpenSV", bools},
         {"_ghostTutorialOk", b},
         {"_ghostKristall", i32},
         {"_ghostTimer", f},
         {"_ghosOk", b},
         {"_playerDiedAll", b},
         {"_pauseButton", b},
         {"_kompasButton", b},
         {"LevelADSOpen", bools},
         {"_playerPoss", nrbf::dictionaryOf(i32T, nrbf::listOf(c.pointT)).asMember()},
         {"_diction", nrbf::dictionaryOf(i32T, nrbf::listOf(c.prefGoT)).asMember()},
         {"_doorzaglushak", nrbf::dictionaryOf(i32T, nrbf::listOf(c.doorT)).asMember()},
         {"_enemysData", nrbf::listOf(c.enemyT).asMember()}});
    c.menu = nrbf::makeClass("SaveLoad+Datamenu", lib, {{"_moseSpeed", f}, {"_privasilinkOk", b}, {"_TogleHand", b}});
    // This nested class is also called PlayerDataV, but its outer class is SaveLoadBigL; the full
    // name is what tells it from the progress record.
    c.position = nrbf::makeClass("SaveLoadBigL+PlayerDataV", lib, {{"PlPosX", f}, {"PlPosY", f}, {"PlPosZ", f}});
    return c;
}

// These are references into the static object inside saveClasses, which lives until the program
// ends. They are bound during this file's own static initialisation, so code that may run earlier
// has to call saveClasses() instead.
const TypeRef& kPrefGoT = saveClasses().prefGoT;
const TypeRef& kDoorT = saveClasses().doorT;
const TypeRef& kPointT = saveClasses().pointT;
const TypeRef& kVec3T = saveClasses().vec3T;
const TypeRef& kEnemyT = saveClasses().enemyT;
const ClassPtr& kPrefGo = saveClasses().prefGo;
const ClassPtr& kDoor = saveClasses().door;
const ClassPtr& kPoint = saveClasses().point;
const ClassPtr& kVec3 = saveClasses().vec3;
const ClassPtr& kEnemy = saveClasses().enemy;
const ClassPtr& kProgress = saveClasses().progress;
const ClassPtr& kMenu = saveClasses().menu;
const ClassPtr& kPosition = saveClasses().position;

// ---- writing ----

template <class T, class Fill>
Value encodeShared(Encoder& e, const std::shared_ptr<T>& p, Fill fill) {
    // A null pointer is written as a null value. Otherwise the record's address serves as its
    // identity and fill as the way to build its node, which lets a record held in two lists be
    // written as one object.
    if (!p) return nrbf::Null{};
    return e.shared(p.get(), [&] { return Value{fill(*p)}; });
}

// Gives the places of a group of shared strings one string node, while they still hold its text.
class StringSharing {
public:
    // Without sharing data the table stays empty, and string() then encodes each text on its own.
    explicit StringSharing(const SharedStrings* shared) {
        if (!shared) return;
        // Stands for "this place held null". It is recognised by its empty list of places, which a
        // group built from a file does not have, since it is created together with its first
        // place.
        static const SharedStrings::Group kNull;
        auto add = [&](const SharedStrings::Place& p, const SharedStrings::Group* g) {
            // Places hold their owner weakly. One whose owner is gone is dropped, and the others
            // are kept alive in alive_ while encoding, so no new object can take over an address
            // that serves as a key.
            if (std::shared_ptr<const void> owner = p.owner.lock()) {
                places_.push_back({{owner.get(), p.index}, g});
                alive_.push_back(std::move(owner));
            }
        };
        // Nulls go in before the groups, so the stable sort leaves the null entry first if a place
        // appears in both.
        for (const SharedStrings::Place& p : shared->nulls) add(p, &kNull);
        for (const SharedStrings::Group& g : shared->groups) {
            for (const SharedStrings::Place& p : g.places) add(p, &g);
        }
        // The first entry of a place wins, as a map's emplace keeps the first.
        std::stable_sort(places_.begin(), places_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }
    // Finds the place by binary search and uses its group only if the text still matches. Suppose
    // two places shared "Lamp" and one was changed to "Key" after loading: the changed place gets
    // a string of its own, while the other still resolves to the group.
    Value string(Encoder& e, const void* owner, std::size_t index, const std::string& text) {
        if (places_.empty()) return e.string(text);
        const Key key{owner, index};
        auto it = std::lower_bound(places_.begin(), places_.end(), key, [](const Entry& a, const Key& k) { return a.first < k; });
        if (it == places_.end() || it->first != key || it->second->text != text) return e.string(text);
        if (it->second->places.empty()) return nrbf::Null{};  // a null string, still empty
        // The group's address is the identity, so its places all ask for the same node, whichever
        // is encoded first.
        return e.shared(it->second, [&] { return e.string(text); });
    }

private:
    using Key = std::pair<const void*, std::size_t>;
    using Entry = std::pair<Key, const SharedStrings::Group*>;
    std::vector<Entry> places_;                       // by place
    std::vector<std::shared_ptr<const void>> alive_;  // the places' owners, for the encoding
};

// A prefab name is the place (record address, 0). sharedStringsOf registers names with that same
// owner and index, and the sharing is lost if the two differ.
Value encodePrefGo(Encoder& e, const std::shared_ptr<PrefGo>& p, StringSharing& sharing) {
    return encodeShared(e, p, [&](const PrefGo& r) {
        return e.graph().object(kPrefGo, {r._scene, r._spPointNamber, r._detalFree, sharing.string(e, p.get(), 0, r._namPrefab),
                                          r._hendOfset, r._svX, r._svY, r._svZ});
    });
}
Value encodeDoor(Encoder& e, const std::shared_ptr<DoorZaglushka>& p) {
    return encodeShared(e, p, [&](const DoorZaglushka& r) {
        return e.graph().object(kDoor, {r._scene, r._zaglushkanamber, r._zaglushkaDerevo, r._doorId, r._doorOpen});
    });
}
Value encodePoint(Encoder& e, const std::shared_ptr<PlayerSpaunPoint>& p) {
    return encodeShared(e, p, [&](const PlayerSpaunPoint& r) {
        return e.graph().object(kPoint, {r._levelIndex, r.PlPonitX, r.PlPonitY, r.PlPonitZ});
    });
}
// Enemies are held by value and have no address to share by, so each gets a fresh object with a
// fresh Vec3 nested in it.
Value encodeEnemy(Encoder& e, const Progress::EnemySaveData& s) {
    return e.graph().object(kEnemy, {e.graph().object(kVec3, {s.Position.x, s.Position.y, s.Position.z})});
}
// The explicit int32_t fixes the kind of value stored, to agree with the Int32 type declared for
// map keys and list items.
Value encodeInt(Encoder&, int i) { return Value{std::int32_t{i}}; }

template <class T, class Item>
Value encodeMap(Encoder& e, const std::shared_ptr<nrbf::Dictionary<int, SharedList<T>>>& map, const nrbf::DictionaryTypes& types,
                const nrbf::ListTypes& list, Item encodeItem) {
    // The values of the map are shared lists, so each goes through e.list with its own item
    // encoder, and the keys go through encodeInt.
    return e.dictionary(map, types, encodeInt, [&](Encoder& enc, const SharedList<T>& l) { return enc.list(l, list, encodeItem); });
}

// The types of a map from scene to a list of records, looked up once.
struct MapTypes {
    explicit MapTypes(const TypeRef& item) : list(item), map(kIntT, nrbf::listOf(item)) {}
    nrbf::ListTypes list;
    nrbf::DictionaryTypes map;
};

// Assigns error on success too, so text left over from an earlier call does not survive.
std::vector<std::uint8_t> finish(const Value& root, std::string& error) {
    nrbf::WriteResult w = nrbf::write(root);
    error = w.error;
    return std::move(w.bytes);
}

// ---- reading ----

template <class T, class Fill>
std::shared_ptr<T> decodeShared(Decoder& d, const Value& v, const ClassPtr& cls, Fill fill) {
    // Null is a legal value here and gives a null pointer without reporting an error. Fields that
    // cannot be opened as cls also give a null pointer.
    if (nrbf::isNull(v)) return nullptr;
    nrbf::Fields o = d.fields(v, cls, cls->name);
    if (!o) return nullptr;
    // The reverse of encodeShared: the file's node is the identity, and the callback creates and
    // fills the record. Two references to one node can thus become two pointers to one record, so
    // a change made through one is seen through the other.
    return d.shared<T>(o.object(), [&] {
        auto p = std::make_shared<T>();
        fill(o, *p);
        return p;
    });
}

// Members are fetched by name, so the order of these reads is free, but each name and type must
// match the layout in makeSaveClasses.
std::shared_ptr<PrefGo> decodePrefGo(Decoder& d, const Value& v) {
    return decodeShared<PrefGo>(d, v, kPrefGo, [&](nrbf::Fields& o, PrefGo& r) {
        r._scene = d.primitive<std::int32_t>(o, "_scene");
        r._spPointNamber = d.primitive<std::int32_t>(o, "_spPointNamber");
        r._detalFree = d.primitive<bool>(o, "_detalFree");
        r._namPrefab = d.string(o, "_namPrefab");
        r._hendOfset = d.primitive<bool>(o, "_hendOfset");
        r._svX = d.primitive<float>(o, "_svX");
        r._svY = d.primitive<float>(o, "_svY");
        r._svZ = d.primitive<float>(o, "_svZ");
    });
}
std::shared_ptr<DoorZaglushka> decodeDoor(Decoder& d, const Value& v) {
    return decodeShared<DoorZaglushka>(d, v, kDoor, [&](nrbf::Fields& o, DoorZaglushka& r) {
        r._scene = d.primitive<std::int32_t>(o, "_scene");
        r._zaglushkanamber = d.primitive<std::int32_t>(o, "_zaglushkanamber");
        r._zaglushkaDerevo = d.primitive<bool>(o, "_zaglushkaDerevo");
        r._doorId = d.primitive<std::int32_t>(o, "_doorId");
        r._doorOpen = d.primitive<bool>(o, "_doorOpen");
    });
}
std::shared_ptr<PlayerSpaunPoint> decodePoint(Decoder& d, const Value& v) {
    return decodeShared<PlayerSpaunPoint>(d, v, kPoint, [&](nrbf::Fields& o, PlayerSpaunPoint& r) {
        r._levelIndex = d.primitive<std::int32_t>(o, "_levelIndex");
        r.PlPonitX = d.primitive<float>(o, "PlPonitX");
        r.PlPonitY = d.primitive<float>(o, "PlPonitY");
        r.PlPonitZ = d.primitive<float>(o, "PlPonitZ");
    });
}
Progress::EnemySaveData decodeEnemy(Decoder& d, const Value& v) {
    nrbf::Fields o = d.fields(v, kEnemy, "_enemysData");
    // Position is looked up only if the enemy itself could be opened; otherwise p stays an empty
    // Fields.
    nrbf::Fields p = o ? d.fields(d.member(o, "Position"), kVec3, "_enemysData.Position") : nrbf::Fields{};
    return {{d.primitive<float>(p, "x"), d.primitive<float>(p, "y"), d.primitive<float>(p, "z")}};
}
std::string decodeString(Decoder& d, const Value& v) { return d.string(v, "a list of strings"); }
int decodeInt(Decoder& d, const Value& v) { return d.primitive<std::int32_t>(v, "an Int32"); }

// The classes of a map from scene to a list of records, looked up once.
struct MapClasses {
    // The members are references, so the lookups must return objects that outlive this struct; it
    // keeps no copies of its own.
    explicit MapClasses(const TypeRef& item)
        : list(nrbf::listClass(item)),
          map(nrbf::dictionaryClass(kIntT, nrbf::listOf(item), true)),
          pair(nrbf::keyValuePairClass(kIntT, nrbf::listOf(item))) {}
    const ClassPtr& list;
    const ClassPtr& map;
    const ClassPtr& pair;
};

template <class T, class Item>
std::shared_ptr<nrbf::Dictionary<int, SharedList<T>>> decodeMap(Decoder& d, nrbf::Fields& o, const char* name,
                                                                const MapClasses& classes, Item decodeItem) {
    // The name serves twice, as the label of the map and as the label of the lists inside it, so
    // messages about either point to the same field.
    return d.dictionary<int, SharedList<T>>(
        d.member(o, name), classes.map, classes.pair, decodeInt,
        [&](Decoder& dec, const Value& l) { return dec.list<T>(l, classes.list, decodeItem, name); }, name);
}

// The strings of the file that several places held as one object. A first look counts the
// uses of each string; only a record with a string used twice, or a null name, builds groups.
std::shared_ptr<const SharedStrings> sharedStringsOf(const nrbf::Graph& g, const Decoder& d) {
    static const std::string kStringList = nrbf::listOf(kStringT).name;
    // A file's objects of one class share its description: a class once named is known by address.
    const nrbf::ClassInfo* prefGoClass = nullptr;
    const nrbf::ClassInfo* stringListClass = nullptr;
    // Compares addresses first and names only on a miss, then remembers the address that matched.
    // Most calls for a repeated class therefore cost one pointer comparison.
    auto is = [](const nrbf::Object& o, const nrbf::ClassInfo*& known, const std::string& name) {
        if (o.cls.get() == known) return true;
        if (o.cls->name != name) return false;
        known = o.cls.get();
        return true;
    };
    // f(value, owner node, index, is a string list) for every string place of a decoded record.
    auto places = [&](auto&& f) {
        for (const nrbf::Object& o : g.objects()) {
            if (is(o, prefGoClass, kPrefGo->name)) {
                const Value* name = o.member("_namPrefab");
                if (name && d.wasDecoded(&o)) f(*name, &o, 0, false);
            } else if (is(o, stringListClass, kStringList)) {
                const Value* items = o.member("_items");
                auto* a = items ? std::get_if<nrbf::Array*>(items) : nullptr;
                if (!a) continue;
                auto list = d.decoded<nrbf::List<std::string>>(&o);
                if (!list) continue;
                // Bounded by both sizes because a .NET list's array may have spare capacity. A
                // list of 3 strings in an array of 4 slots has 3 places; the empty fourth slot
                // must not count as a null string.
                for (std::size_t i = 0; i < list->items().size() && i < (*a)->items.size(); ++i) f((*a)->items[i], &o, i, true);
            }
        }
    };
    alignas(std::max_align_t) std::byte buffer[2048];  // the counts live here, not on the heap
    // Takes more memory from the default resource once the 2048 bytes are used up. It does not
    // reuse what a growing table gives back, hence the reserve before the first insertion.
    std::pmr::monotonic_buffer_resource memory(buffer, sizeof buffer);
    nrbf::PointerMap<std::uint32_t> uses(&memory);
    uses.reserve(64);
    bool worthIt = false;
    // First pass: counts places per string node, by address and not by text. Two separate nodes
    // that both read "Lamp" count 1 each and form no group; one node used three times counts 1, 2,
    // 3 and sets the flag at 2.
    places([&](const Value& v, const nrbf::Object*, std::size_t, bool) {
        if (nrbf::isNull(v)) worthIt = true;
        if (auto* str = std::get_if<nrbf::String*>(&v)) {
            std::uint32_t& n = *uses.tryEmplace(*str, 0).first;
            if (++n == 2) worthIt = true;
        }
    });
    // The usual cheap way out: a null result makes StringSharing leave its table empty.
    if (!worthIt) return nullptr;

    auto shared = std::make_shared<SharedStrings>();
    nrbf::PointerMap<std::size_t> groupOf;
    places([&](const Value& v, const nrbf::Object* node, std::size_t index, bool isList) {
        auto* str = std::get_if<nrbf::String*>(&v);
        // Keeps nulls and strings used at least twice. Dereferencing the result of find relies on
        // the first pass having entered each string this pass meets.
        if (!nrbf::isNull(v) && (!str || *uses.find(*str) < 2)) return;
        // The owner is the decoded list or record, not the file's node, because writing looks
        // places up by the addresses of the live record.
        std::shared_ptr<const void> owner;
        if (isList) owner = d.decoded<nrbf::List<std::string>>(node);
        else owner = d.decoded<PrefGo>(node);
        if (!str) return shared->nulls.push_back({owner, index});
        // Offers the current number of groups as the index. A new string takes it and its group is
        // pushed at exactly that position; a known string gets its earlier index back. The first
        // string gets 0, the second 1, and the first one met again gives 0 with fresh false.
        // Indices stay valid while the vector grows, which pointers would not.
        auto [group, fresh] = groupOf.tryEmplace(*str, shared->groups.size());
        if (fresh) shared->groups.push_back({(*str)->text, {}});
        shared->groups[*group].places.push_back({std::move(owner), index});
    });
    return shared;
}

// The root object of `bytes` as an instance of `cls`.
template <class Fill>
bool readRoot(std::span<const std::uint8_t> bytes, const ClassPtr& cls, std::string& error, Fill fill) {
    // The catalog gives the parser the layouts of the classes a save may hold, so it has to cover
    // the lists and pairs as well as the records.
    nrbf::ReadOptions options;
    options.classes = &saveClassCatalog();
    nrbf::ReadResult r = nrbf::read(bytes, options);
    // Bytes that cannot be parsed end here, before a Decoder exists. Later failures, including
    // those the fill callback raises with d.fail, are collected in the decoder.
    if (!r.ok()) {
        error = r.error->describe();
        return false;
    }
    Decoder d;
    // fill runs only if the root opens as cls. Both the error text and the result are then taken
    // from the decoder, so a callback reports failure through it and needs no return value.
    if (nrbf::Fields o = d.fields(r.document.root, cls, "the root")) fill(d, o, *r.document.graph);
    error = d.error();
    return d.ok();
}

std::string checkPerLevel(const char* name, std::size_t size) {
    // An empty string means enough entries. A size of 5 gives "... has 5 entries, 6 are needed",
    // while 6 or more pass.
    return size >= 6 ? std::string{} : std::string(name) + " has " + std::to_string(size) + " entries, 6 are needed";
}

}  // namespace

const SaveClasses& saveClasses() {
    // Built once, at the first call, even if that comes before this file's own statics are set up.
    static const SaveClasses c = makeSaveClasses();
    return c;
}

std::vector<std::uint8_t> writeProgressRecord(const Progress& d, std::string& error) {
    // The nodes belong to this graph, so it has to stay alive until finish has turned the root
    // into bytes.
    nrbf::Graph g;
    Encoder e(g);
    StringSharing sharing(d._sharedStrings.get());
    // Type descriptions are looked up on the first write and kept for later ones. They hold
    // nothing from the record being written.
    static const nrbf::ListTypes kStrings(kStringT), kInts(kIntT), kEnemies(kEnemyT);
    static const MapTypes kPoints(kPointT), kItems(kPrefGoT), kDoors(kDoorT);
    auto strings = [&](const SharedList<std::string>& l) {
        return e.list(l, kStrings, [&](Encoder& enc, const std::string& s) {
            // Works out the index from the string's address: the third element lies 2 past data(),
            // giving 2. This requires the encoder to pass the list's own element by reference; a
            // copy would give a meaningless difference.
            return sharing.string(enc, l.get(), static_cast<std::size_t>(&s - l->items().data()), s);
        });
    };
    auto prefGo = [&](Encoder& enc, const std::shared_ptr<PrefGo>& p) { return encodePrefGo(enc, p, sharing); };
    // The values are matched by position to the member list of the progress class in
    // makeSaveClasses. Two neighbours of the same type swapped here would still compile and would
    // end up under each other's names.
    Value root = g.object(kProgress,
        {d.LevelTest, e.primitiveArray(d._saveOnLevelVs), d._LevelIndexVs, d._fanaricVs, strings(d._detaleNameFree),
         strings(d._detaleNamePoint), e.list(d._pointNamberId, kInts, encodeInt), strings(d._detaleNameInventar),
         e.primitiveArray(d._keyGetOnlevel), e.primitiveArray(d._zaglushkaDerev), e.primitiveArray(d._leveldetaleGetVs),
         d.CurentPlayerHelthSv, e.primitiveArray(d._doorOpenSV), d._ghostTutorialOk, d._ghostKristall, d._ghostTimer,
         d._ghosOk, d._playerDiedAll, d._pauseButton, d._kompasButton, e.primitiveArray(d.LevelADSOpen),
         encodeMap(e, d._playerPoss, kPoints.map, kPoints.list, encodePoint), encodeMap(e, d._diction, kItems.map, kItems.list, prefGo),
         encodeMap(e, d._doorzaglushak, kDoors.map, kDoors.list, encodeDoor), e.list(d._enemysData, kEnemies, encodeEnemy)});
    return finish(root, error);
}

// Flat record without lists or shared objects, so no Encoder is needed; the three values follow
// the layout's order.
std::vector<std::uint8_t> writeMenuRecord(const SaveLoad::Datamenu& d, std::string& error) {
    nrbf::Graph g;
    return finish(g.object(kMenu, {d._moseSpeed, d._privasilinkOk, d._TogleHand}), error);
}

std::vector<std::uint8_t> writePositionRecord(const SaveLoadBigL::PlayerDataV& d, std::string& error) {
    nrbf::Graph g;
    return finish(g.object(kPosition, {d.PlPosX, d.PlPosY, d.PlPosZ}), error);
}

std::optional<Progress> readProgressRecord(std::span<const std::uint8_t> bytes, std::string& error) {
    Progress r{Progress::Unset{}};  // every list and map is read below, or the record refused
    bool ok = readRoot(bytes, kProgress, error, [&](Decoder& d, nrbf::Fields& o, const nrbf::Graph& g) {
        // Class lookups are done on the first read and reused afterwards, like the type tables on
        // the writing side.
        static const MapClasses kPoints(kPointT), kItems(kPrefGoT), kDoors(kDoorT);
        static const ClassPtr& kStrings = nrbf::listClass(kStringT);
        static const ClassPtr& kInts = nrbf::listClass(kIntT);
        static const ClassPtr& kEnemies = nrbf::listClass(kEnemyT);
        auto strings = [&](const char* name) { return d.list<std::string>(d.member(o, name), kStrings, decodeString, name); };
        auto bools = [&](const char* name) { return d.primitiveArray<bool>(d.member(o, name), name); };
        r.LevelTest = d.primitive<std::int32_t>(o, "LevelTest");
        r._saveOnLevelVs = bools("_saveOnLevelVs");
        r._LevelIndexVs = d.primitive<std::int32_t>(o, "_LevelIndexVs");
        r._fanaricVs = d.primitive<std::int32_t>(o, "_fanaricVs");
        r._detaleNameFree = strings("_detaleNameFree");
        r._detaleNamePoint = strings("_detaleNamePoint");
        r._pointNamberId = d.list<int>(d.member(o, "_pointNamberId"), kInts, decodeInt, "_pointNamberId");
        r._detaleNameInventar = strings("_detaleNameInventar");
        r._keyGetOnlevel = bools("_keyGetOnlevel");
        r._zaglushkaDerev = bools("_zaglushkaDerev");
        r._leveldetaleGetVs = d.primitiveArray<int>(d.member(o, "_leveldetaleGetVs"), "_leveldetaleGetVs");
        r.CurentPlayerHelthSv = d.primitive<std::int32_t>(o, "CurentPlayerHelthSv");
        r._doorOpenSV = bools("_doorOpenSV");
        r._ghostTutorialOk = d.primitive<bool>(o, "_ghostTutorialOk");
        r._ghostKristall = d.primitive<std::int32_t>(o, "_ghostKristall");
        r._ghostTimer = d.primitive<float>(o, "_ghostTimer");
        r._ghosOk = d.primitive<bool>(o, "_ghosOk");
        r._playerDiedAll = d.primitive<bool>(o, "_playerDiedAll");
        r._pauseButton = d.primitive<bool>(o, "_pauseButton");
        r._kompasButton = d.primitive<bool>(o, "_kompasButton");
        r.LevelADSOpen = bools("LevelADSOpen");
        r._playerPoss = decodeMap<std::shared_ptr<PlayerSpaunPoint>>(d, o, "_playerPoss", kPoints, decodePoint);
        r._diction = decodeMap<std::shared_ptr<PrefGo>>(d, o, "_diction", kItems, decodePrefGo);
        r._doorzaglushak = decodeMap<std::shared_ptr<DoorZaglushka>>(d, o, "_doorzaglushak", kDoors, decodeDoor);
        r._enemysData = d.list<Progress::EnemySaveData>(d.member(o, "_enemysData"), kEnemies, decodeEnemy, "_enemysData");
        // Stops before the null checks, as a field may be null only because its decoding failed,
        // and a second message would hide the cause.
        if (!d.ok()) return;
        // Has to run here, while the graph and the decoder still link file nodes to decoded
        // objects. The result keeps texts and weak owners, so it does not depend on the graph
        // afterwards.
        r._sharedStrings = sharedStringsOf(g, d);
        // The game indexes these by scene and uses the rest as objects: nulls would not do.
        struct Needed {
            const char* name;
            bool present;
        };
        // Ten fields are required. _keyGetOnlevel, _zaglushkaDerev, _doorOpenSV and _enemysData
        // are not among them and may stay null, so code using those must test them. This loop has
        // to precede the size checks, which dereference three of the ten.
        for (const Needed& n : {Needed{"_saveOnLevelVs", bool(r._saveOnLevelVs)}, Needed{"_leveldetaleGetVs", bool(r._leveldetaleGetVs)},
                                Needed{"LevelADSOpen", bool(r.LevelADSOpen)}, Needed{"_detaleNameFree", bool(r._detaleNameFree)},
                                Needed{"_detaleNamePoint", bool(r._detaleNamePoint)}, Needed{"_pointNamberId", bool(r._pointNamberId)},
                                Needed{"_detaleNameInventar", bool(r._detaleNameInventar)}, Needed{"_playerPoss", bool(r._playerPoss)},
                                Needed{"_diction", bool(r._diction)}, Needed{"_doorzaglushak", bool(r._doorzaglushak)}}) {
            if (!n.present) return d.fail(std::string("SaveLoad+PlayerDataV.") + n.name + " is null");
        }
        for (std::string problem : {checkPerLevel("_saveOnLevelVs", r._saveOnLevelVs->size()),
                                    checkPerLevel("_leveldetaleGetVs", r._leveldetaleGetVs->size()),
                                    checkPerLevel("LevelADSOpen", r.LevelADSOpen->size())}) {
            if (!problem.empty()) return d.fail("SaveLoad+PlayerDataV." + problem);
        }
    });
    // A record that was filled partly before a failure is dropped here, so the caller gets a
    // complete one or none.
    if (!ok) return std::nullopt;
    return r;
}

// No range checks happen at this level: a speed that decodes as a float is returned as it is, and
// checkMenuValues deals with its value.
std::optional<SaveLoad::Datamenu> readMenuRecord(std::span<const std::uint8_t> bytes, std::string& error) {
    SaveLoad::Datamenu r;
    bool ok = readRoot(bytes, kMenu, error, [&](Decoder& d, nrbf::Fields& o, const nrbf::Graph&) {
        r._moseSpeed = d.primitive<float>(o, "_moseSpeed");
        r._privasilinkOk = d.primitive<bool>(o, "_privasilinkOk");
        r._TogleHand = d.primitive<bool>(o, "_TogleHand");
    });
    if (!ok) return std::nullopt;
    return r;
}

// Reads the record whose root is SaveLoadBigL+PlayerDataV. A progress file has a different root
// class, so it does not match kPosition.
std::optional<SaveLoadBigL::PlayerDataV> readPositionRecord(std::span<const std::uint8_t> bytes, std::string& error) {
    SaveLoadBigL::PlayerDataV r;
    bool ok = readRoot(bytes, kPosition, error, [&](Decoder& d, nrbf::Fields& o, const nrbf::Graph&) {
        r.PlPosX = d.primitive<float>(o, "PlPosX");
        r.PlPosY = d.primitive<float>(o, "PlPosY");
        r.PlPosZ = d.primitive<float>(o, "PlPosZ");
    });
    if (!ok) return std::nullopt;
    return r;
}

const nrbf::ClassCatalog& saveClassCatalog() {
    // Filled once, on the first call, from the file-level references, which must be bound by then.
    static const nrbf::ClassCatalog catalog = [] {
        nrbf::ClassCatalog c;
        for (const ClassPtr& cls : {kPrefGo, kDoor, kPoint, kVec3, kEnemy, kProgress, kMenu, kPosition}) c.add(cls);
        // Adds, for each type, its list and the pair of an Int32 key with such a list, which are
        // the generic classes the maps are made of. Vec3 is left out because it occurs only as a
        // member of an enemy, never as a list item. A new list or map type in the progress record
        // needs an entry here.
        for (const TypeRef& t : {kStringT, kIntT, kPrefGoT, kDoorT, kPointT, kEnemyT}) {
            c.add(nrbf::listClass(t));
            c.add(nrbf::keyValuePairClass(kIntT, nrbf::listOf(t)));
        }
        return c;
    }();
    return catalog;
}

}  // namespace game
