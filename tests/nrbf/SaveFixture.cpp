/*
 * Save records travel between plain C++ structs and nrbf object graphs here, and ready-made
 * records are built for comparison with the peer's files. Writing leads from a record builder
 * through encode, which puts nodes into the encoder's graph, to nrbf::write. rewriteProgress runs
 * the full circle from bytes to record and back. A single Encoder or Decoder serves a whole
 * record, because sharing of strings, lists and arrays is tracked in it. Encoding lists members by
 * position while decoding asks for them by name, so a changed field must be carried through both
 * directions.
 */
#include "SaveFixture.h"

#include <stdexcept>

#include "game/state/SaveCodec.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace fixture {
namespace {

using nrbf::ClassPtr;
using nrbf::Member;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::TypeSpec;
using nrbf::Value;

TypeSpec prim(PrimitiveType p) { return TypeSpec::primitiveOf(p); }
const TypeSpec kInt = prim(PrimitiveType::Int32);
const TypeSpec kBool = prim(PrimitiveType::Boolean);
const TypeSpec kFloat = prim(PrimitiveType::Single);
const TypeSpec kBools = TypeSpec::primitiveArray(PrimitiveType::Boolean);

const TypeRef kStringT = TypeRef::string();
const TypeRef kIntT = TypeRef::primitiveOf(PrimitiveType::Int32);
// The record layouts are the game's own.
const TypeRef& kPrefGoT = game::saveClasses().prefGoT;
const TypeRef& kDoorT = game::saveClasses().doorT;
const TypeRef& kPointT = game::saveClasses().pointT;
const TypeRef& kVec3T = game::saveClasses().vec3T;
const TypeRef& kEnemyT = game::saveClasses().enemyT;
// The ClassPtrs give objects their layout, while the TypeRefs above declare the elements of lists
// and maps. The two must be paired correctly: a map declared with kPointT needs encodePoint, which
// builds from kPoint.
const ClassPtr& kPrefGo = game::saveClasses().prefGo;
const ClassPtr& kDoor = game::saveClasses().door;
const ClassPtr& kPoint = game::saveClasses().point;
const ClassPtr& kVec3 = game::saveClasses().vec3;
const ClassPtr& kEnemy = game::saveClasses().enemy;
const ClassPtr& kProgress = game::saveClasses().progress;
const ClassPtr& kMenu = game::saveClasses().menu;
const ClassPtr& kPosition = game::saveClasses().position;

// The key for sharing is the address of the string, not its text. One handle used three times
// becomes one string object, while two handles that both hold "xxx" become two. An empty handle
// becomes a null value.
Value encodeStr(nrbf::Encoder& e, const Str& s) {
    if (!s) return nrbf::Null{};
    return e.shared(s.get(), [&] { return e.string(*s); });
}

// Shares records by address in the same way as encodeStr. The object is built inside the callback,
// so the nodes a record needs come into being on behalf of that one address.
template <class T, class F>
Value encodeRecord(nrbf::Encoder& e, const std::shared_ptr<T>& p, F fill) {
    if (!p) return nrbf::Null{};
    return e.shared(p.get(), [&] { return Value{fill()}; });
}

Value encodePrefGo(nrbf::Encoder& e, const std::shared_ptr<PrefGo>& p) {
    return encodeRecord(e, p, [&] {
        // Values are matched to the class's members by position, so their order and number must
        // follow the layout in kPrefGo. The writer refuses an object whose value count differs
        // from its member count.
        return e.graph().object(kPrefGo, {p->_scene, p->_spPointNamber, p->_detalFree, encodeStr(e, p->_namPrefab),
                                          p->_hendOfset, p->_svX, p->_svY, p->_svZ});
    });
}
Value encodeDoor(nrbf::Encoder& e, const std::shared_ptr<DoorZaglushka>& p) {
    return encodeRecord(e, p, [&] {
        return e.graph().object(kDoor, {p->_scene, p->_zaglushkanamber, p->_zaglushkaDerevo, p->_doorId, p->_doorOpen});
    });
}
Value encodePoint(nrbf::Encoder& e, const std::shared_ptr<PlayerSpaunPoint>& p) {
    return encodeRecord(e, p, [&] {
        return e.graph().object(kPoint, {p->_levelIndex, p->PlPonitX, p->PlPonitY, p->PlPonitZ});
    });
}
// An enemy is a plain value without an address to share, so each call makes two new objects: the
// position first, then the enemy that holds it.
Value encodeEnemy(nrbf::Encoder& e, const EnemySaveData& s) {
    Value pos = e.graph().object(kVec3, {s.Position.x, s.Position.y, s.Position.z});
    return e.graph().object(kEnemy, {pos});
}

// Builds an Int32-keyed dictionary whose values are themselves lists. The declared value type is
// listOf(item), and the same item goes to enc.list, so that the dictionary and the lists inside it
// agree on the element type. Null lists are left to enc.list, which matters for key 5 of
// _playerPoss in the mixed case.
template <class T, class F>
Value encodeMap(nrbf::Encoder& e, const MapPtr<T>& map, const TypeRef& item, F encodeItem) {
    return e.dictionary(
        map, kIntT, nrbf::listOf(item), [](nrbf::Encoder&, std::int32_t k) { return Value{k}; },
        [&](nrbf::Encoder& enc, const ListPtr<T>& l) { return enc.list(l, item, encodeItem); });
}

// ---- decoding ----
Str decodeStr(nrbf::Decoder& d, const Value& v) {
    auto* s = std::get_if<nrbf::String*>(&v);
    if (!s) {
        if (!nrbf::isNull(v)) d.fail("expected a string");
        return nullptr;
    }
    return d.shared<const std::string>(*s, [&] { return str((*s)->text); });
}

// Counterpart of encodeRecord, keyed on the graph object. A null value is a valid result, so a
// caller cannot tell it from a mismatch by the returned pointer and has to look at the decoder's
// state.
template <class T, class F>
std::shared_ptr<T> decodeRecord(nrbf::Decoder& d, const Value& v, const ClassPtr& cls, F fill) {
    if (nrbf::isNull(v)) return nullptr;
    const nrbf::Object* o = d.object(v, *cls, cls->name);
    if (!o) return nullptr;
    return d.shared<T>(o, [&] {
        auto p = std::make_shared<T>();
        fill(o, *p);
        return p;
    });
}

std::shared_ptr<PrefGo> decodePrefGo(nrbf::Decoder& d, const Value& v) {
    return decodeRecord<PrefGo>(d, v, kPrefGo, [&](const nrbf::Object* o, PrefGo& p) {
        p._scene = d.primitive<std::int32_t>(o, "_scene");
        p._spPointNamber = d.primitive<std::int32_t>(o, "_spPointNamber");
        p._detalFree = d.primitive<bool>(o, "_detalFree");
        p._namPrefab = decodeStr(d, d.member(o, "_namPrefab"));
        p._hendOfset = d.primitive<bool>(o, "_hendOfset");
        p._svX = d.primitive<float>(o, "_svX");
        p._svY = d.primitive<float>(o, "_svY");
        p._svZ = d.primitive<float>(o, "_svZ");
    });
}
std::shared_ptr<DoorZaglushka> decodeDoor(nrbf::Decoder& d, const Value& v) {
    return decodeRecord<DoorZaglushka>(d, v, kDoor, [&](const nrbf::Object* o, DoorZaglushka& p) {
        p._scene = d.primitive<std::int32_t>(o, "_scene");
        p._zaglushkanamber = d.primitive<std::int32_t>(o, "_zaglushkanamber");
        p._zaglushkaDerevo = d.primitive<bool>(o, "_zaglushkaDerevo");
        p._doorId = d.primitive<std::int32_t>(o, "_doorId");
        p._doorOpen = d.primitive<bool>(o, "_doorOpen");
    });
}
std::shared_ptr<PlayerSpaunPoint> decodePoint(nrbf::Decoder& d, const Value& v) {
    return decodeRecord<PlayerSpaunPoint>(d, v, kPoint, [&](const nrbf::Object* o, PlayerSpaunPoint& p) {
        p._levelIndex = d.primitive<std::int32_t>(o, "_levelIndex");
        p.PlPonitX = d.primitive<float>(o, "PlPonitX");
        p.PlPonitY = d.primitive<float>(o, "PlPonitY");
        p.PlPonitZ = d.primitive<float>(o, "PlPonitZ");
    });
}
// The position is looked up only if the enemy object itself was found. A value struct has no null
// form, so something is returned in either case, and the check of d.ok() in decodeProgress decides
// whether it counts.
EnemySaveData decodeEnemy(nrbf::Decoder& d, const Value& v) {
    EnemySaveData s;
    const nrbf::Object* o = d.object(v, *kEnemy, "_enemysData");
    const nrbf::Object* p = o ? d.object(d.member(o, "Position"), *kVec3, "Position") : nullptr;
    s.Position = {d.primitive<float>(p, "x"), d.primitive<float>(p, "y"), d.primitive<float>(p, "z")};
    return s;
}

// Mirrors encodeMap with the same key and element types. The name in where is passed to both the
// dictionary and its inner lists, so both report under the member they belong to.
template <class T, class F>
MapPtr<T> decodeMap(nrbf::Decoder& d, const Value& v, const TypeRef& item, F decodeItem, const char* where) {
    return d.dictionary<std::int32_t, ListPtr<T>>(
        v, kIntT, nrbf::listOf(item), [](nrbf::Decoder& dec, const Value& k) { return dec.primitive<std::int32_t>(k, "key"); },
        [&](nrbf::Decoder& dec, const Value& l) { return dec.list<T>(l, item, decodeItem, where); }, where);
}

}  // namespace

// The order of this list is the member order of kProgress, and a braced list is evaluated from
// left to right, so the calls on the encoder also happen in that order. Moving an entry would put
// a value under another member, and where the types agree, as with two bool arrays, the type check
// could not notice.
Value encode(nrbf::Encoder& e, const PlayerDataV& d) {
    // All string lists go through the same encoder, so a handle that appears in both
    // _detaleNameFree and _detaleNameInventar is still one object.
    auto strings = [&](const ListPtr<Str>& l) {
        return e.list(l, kStringT, [](nrbf::Encoder& enc, const Str& s) { return encodeStr(enc, s); });
    };
    return e.graph().object(kProgress,
        {d.LevelTest, e.primitiveArray(d._saveOnLevelVs), d._LevelIndexVs, d._fanaricVs, strings(d._detaleNameFree),
         strings(d._detaleNamePoint),
         e.list(d._pointNamberId, kIntT, [](nrbf::Encoder&, std::int32_t i) { return Value{i}; }),
         strings(d._detaleNameInventar), e.primitiveArray(d._keyGetOnlevel), e.primitiveArray(d._zaglushkaDerev),
         e.primitiveArray(d._leveldetaleGetVs), d.CurentPlayerHelthSv, e.primitiveArray(d._doorOpenSV), d._ghostTutorialOk,
         d._ghostKristall, d._ghostTimer, d._ghosOk, d._playerDiedAll, d._pauseButton, d._kompasButton,
         e.primitiveArray(d.LevelADSOpen), encodeMap(e, d._playerPoss, kPointT, encodePoint),
         encodeMap(e, d._diction, kPrefGoT, encodePrefGo), encodeMap(e, d._doorzaglushak, kDoorT, encodeDoor),
         e.list(d._enemysData, kEnemyT, encodeEnemy)});
}

Value encode(nrbf::Encoder& e, const Datamenu& d) {
    return e.graph().object(kMenu, {d._moseSpeed, d._privasilinkOk, d._TogleHand});
}

Value encode(nrbf::Encoder& e, const BigPlayerDataV& d) {
    return e.graph().object(kPosition, {d.PlPosX, d.PlPosY, d.PlPosZ});
}

// Gives a record only if the whole of it could be decoded. Members are fetched by name, so these
// lines could be reordered, but the spelling of each name must match the class layout exactly, odd
// spellings included.
std::optional<PlayerDataV> decodeProgress(nrbf::Decoder& d, const Value& root) {
    const nrbf::Object* o = d.object(root, *kProgress, "the progress record");
    if (!o) return std::nullopt;
    auto strings = [&](const char* name) {
        return d.list<Str>(d.member(o, name), kStringT, decodeStr, name);
    };
    PlayerDataV r;
    r.LevelTest = d.primitive<std::int32_t>(o, "LevelTest");
    r._saveOnLevelVs = d.primitiveArray<bool>(d.member(o, "_saveOnLevelVs"), "_saveOnLevelVs");
    r._LevelIndexVs = d.primitive<std::int32_t>(o, "_LevelIndexVs");
    r._fanaricVs = d.primitive<std::int32_t>(o, "_fanaricVs");
    r._detaleNameFree = strings("_detaleNameFree");
    r._detaleNamePoint = strings("_detaleNamePoint");
    r._pointNamberId = d.list<std::int32_t>(
        d.member(o, "_pointNamberId"), kIntT,
        [](nrbf::Decoder& dec, const Value& v) { return dec.primitive<std::int32_t>(v, "_pointNamberId"); }, "_pointNamberId");
    r._detaleNameInventar = strings("_detaleNameInventar");
    r._keyGetOnlevel = d.primitiveArray<bool>(d.member(o, "_keyGetOnlevel"), "_keyGetOnlevel");
    r._zaglushkaDerev = d.primitiveArray<bool>(d.member(o, "_zaglushkaDerev"), "_zaglushkaDerev");
    r._leveldetaleGetVs = d.primitiveArray<std::int32_t>(d.member(o, "_leveldetaleGetVs"), "_leveldetaleGetVs");
    r.CurentPlayerHelthSv = d.primitive<std::int32_t>(o, "CurentPlayerHelthSv");
    r._doorOpenSV = d.primitiveArray<bool>(d.member(o, "_doorOpenSV"), "_doorOpenSV");
    r._ghostTutorialOk = d.primitive<bool>(o, "_ghostTutorialOk");
    r._ghostKristall = d.primitive<std::int32_t>(o, "_ghostKristall");
    r._ghostTimer = d.primitive<float>(o, "_ghostTimer");
    r._ghosOk = d.primitive<bool>(o, "_ghosOk");
    r._playerDiedAll = d.primitive<bool>(o, "_playerDiedAll");
    r._pauseButton = d.primitive<bool>(o, "_pauseButton");
    r._kompasButton = d.primitive<bool>(o, "_kompasButton");
    r.LevelADSOpen = d.primitiveArray<bool>(d.member(o, "LevelADSOpen"), "LevelADSOpen");
    r._playerPoss = decodeMap<std::shared_ptr<PlayerSpaunPoint>>(d, d.member(o, "_playerPoss"), kPointT, decodePoint, "_playerPoss");
    r._diction = decodeMap<std::shared_ptr<PrefGo>>(d, d.member(o, "_diction"), kPrefGoT, decodePrefGo, "_diction");
    r._doorzaglushak = decodeMap<std::shared_ptr<DoorZaglushka>>(d, d.member(o, "_doorzaglushak"), kDoorT, decodeDoor, "_doorzaglushak");
    r._enemysData = d.list<EnemySaveData>(d.member(o, "_enemysData"), kEnemyT, decodeEnemy, "_enemysData");
    // The reads above carry on after a failure, so r may be half filled at this point. This check
    // keeps such a record from reaching the caller.
    if (!d.ok()) return std::nullopt;
    return r;
}

// ---- the peer's cases, step for step ----

PlayerDataV freshRecord() {
    PlayerDataV d;
    // Six flags, all false, since the vector value-initializes its elements.
    d._saveOnLevelVs = std::make_shared<std::vector<bool>>(6);
    d._keyGetOnlevel = std::make_shared<std::vector<bool>>(50);
    (*d._keyGetOnlevel)[0] = true;
    d._leveldetaleGetVs = std::make_shared<std::vector<std::int32_t>>(6);
    d.CurentPlayerHelthSv = 3;
    d._pauseButton = true;
    d._kompasButton = true;
    d.LevelADSOpen = std::make_shared<std::vector<bool>>(6);
    return d;
}

PlayerDataV populatedRecord() {
    PlayerDataV d = freshRecord();
    (*d._saveOnLevelVs)[1] = (*d._saveOnLevelVs)[2] = (*d._saveOnLevelVs)[3] = true;
    d._LevelIndexVs = 3;
    d._fanaricVs = 1;
    (*d._keyGetOnlevel)[3] = (*d._keyGetOnlevel)[7] = true;
    (*d._leveldetaleGetVs)[1] = 10;
    (*d._leveldetaleGetVs)[2] = 8;
    (*d._leveldetaleGetVs)[3] = 4;
    d.CurentPlayerHelthSv = 2;
    d._ghostTutorialOk = true;
    d._ghostKristall = 2;
    d._pauseButton = false;
    d._kompasButton = false;
    for (int i = 0; i < 6; ++i) (*d.LevelADSOpen)[static_cast<std::size_t>(i)] = true;
    // Gives each of three levels a point, an item and a door, each in a list of its own. Level 2
    // gets the point (21, 1.25, -40), an item with _spPointNamber 4 named "Detal_2", and door 1.
    // The fields left out of an initializer keep their defaults.
    for (int level = 1; level <= 3; ++level) {
        auto pos = std::make_shared<nrbf::List<std::shared_ptr<PlayerSpaunPoint>>>();
        pos->add(std::make_shared<PlayerSpaunPoint>(PlayerSpaunPoint{level, 10.5f * level, 1.25f, -20.0f * level}));
        d._playerPoss->set(level, pos);
        auto items = std::make_shared<nrbf::List<std::shared_ptr<PrefGo>>>();
        items->add(std::make_shared<PrefGo>(PrefGo{level, level + 2, false, str("Detal_" + std::to_string(level))}));
        d._diction->set(level, items);
        auto doors = std::make_shared<nrbf::List<std::shared_ptr<DoorZaglushka>>>();
        doors->add(std::make_shared<DoorZaglushka>(DoorZaglushka{level, 1, true, 0, false}));
        d._doorzaglushak->set(level, doors);
    }
    return d;
}

// Gathers the awkward situations on top of the populated record: shared and equal strings, nulls,
// emptied containers, removed keys and one list under two keys. The order of the changes is part
// of the case and must stay as it is.
PlayerDataV mixedRecord() {
    PlayerDataV d = populatedRecord();
    Str keyRoom = str("KeyRoom");      // literals: one object wherever they are used
    Str detalHand = str("Detal_hand");
    for (int level = 1; level <= 3; ++level) {
        // The double dereference goes through find's result and then the list handle. It relies on
        // populatedRecord having filled keys 1 to 3.
        auto& items = **d._diction->find(level);
        // Level 2 gains "Detal_0" and "Detal_1" behind its existing "Detal_2". With the two items
        // added below, the list has level + 3 entries, here 5. Names are made anew each time, so
        // equal ones are separate objects.
        for (int i = 0; i < level; ++i) items.add(std::make_shared<PrefGo>(PrefGo{level, i, false, str("Detal_" + std::to_string(i))}));
        PrefGo free{level, 0, true, keyRoom};
        free._svX = 3.5f * level;
        free._svY = 0.5f;
        free._svZ = 7.25f;
        items.add(std::make_shared<PrefGo>(free));
        items.add(std::make_shared<PrefGo>(PrefGo{level, 0, true, detalHand, true}));
        (*d._doorzaglushak->find(level))->add(std::make_shared<DoorZaglushka>(DoorZaglushka{level, 0, false, 2, true}));
    }
    Str shared = str("shared name");
    // Six entries with four distinct handles: one used three times, two equal but separate "xxx"
    // strings, and a null.
    d._detaleNameFree->add(shared);
    d._detaleNameFree->add(shared);
    d._detaleNameFree->add(str("xxx"));
    d._detaleNameFree->add(str("xxx"));
    d._detaleNameFree->add(nullptr);
    d._detaleNameFree->add(shared);
    // The list ends empty, but not like a new one. A .NET List keeps its backing array on Clear,
    // and 257 additions have doubled that array past 256 to 512 slots.
    for (int i = 0; i < 257; ++i) d._detaleNamePoint->add(str("p" + std::to_string(i)));
    d._detaleNamePoint->clear();
    for (int i = 1; i <= 5; ++i) d._pointNamberId->add(i * 11);
    d._detaleNameInventar->add(shared);
    std::string longName;
    // Each letter takes two bytes in UTF-8, so the text is 200 bytes long. That exceeds 127, the
    // most a single byte of the format's length prefix can express.
    for (int i = 0; i < 100; ++i) longName += "л";
    d._detaleNameInventar->add(str(longName));
    d._detaleNameInventar->add(str("Сдох \"quoted\" \\ tab\t"));
    // Both members now hold the same vector, which replaces the 50 flags from freshRecord with the
    // six of LevelADSOpen.
    d._keyGetOnlevel = d.LevelADSOpen;
    d._zaglushkaDerev = std::make_shared<std::vector<bool>>(std::vector<bool>{true, false, true});
    // An array of length zero, unlike the null that freshRecord leaves here.
    d._doorOpenSV = std::make_shared<std::vector<bool>>();
    d._ghostTimer = -2.5f;
    // The minus is applied to the int, so the first y is plain 0 and not a negative zero. The last
    // position is (2.5, -2, 200).
    for (int i = 0; i < 3; ++i) d._enemysData->add(EnemySaveData{Vec3{i + 0.5f, static_cast<float>(-i), 100.0f * i}});
    auto sharedList = std::make_shared<nrbf::List<std::shared_ptr<PlayerSpaunPoint>>>();
    sharedList->add(std::make_shared<PlayerSpaunPoint>(PlayerSpaunPoint{9, 1, 2, 3}));
    // Starting from keys 1, 2 and 3, this adds, removes, adds a null list, overwrites and removes
    // an absent key. A .NET Dictionary puts key 5 into the slot freed by key 2 and enumerates 1,
    // 5, 3, 4, so these calls must not be reordered. Keys 3 and 4 end up with the same list.
    d._playerPoss->set(4, sharedList);
    d._playerPoss->remove(2);
    d._playerPoss->set(5, nullptr);
    d._playerPoss->set(3, sharedList);
    d._playerPoss->remove(7);
    d._diction->set(4, std::make_shared<nrbf::List<std::shared_ptr<PrefGo>>>());
    d._diction->set(5, std::make_shared<nrbf::List<std::shared_ptr<PrefGo>>>());
    // One item stands twice in the list of key 4, and key 6 receives that very list, so sharing
    // occurs at two depths. The item's name is also the handle used in the string lists above.
    auto p = std::make_shared<PrefGo>(PrefGo{4, 6, false, shared});
    (*d._diction->find(4))->add(p);
    (*d._diction->find(4))->add(p);
    d._diction->set(6, *d._diction->find(4));
    d._doorzaglushak->clear();
    return d;
}

Datamenu menuRecord() { return Datamenu{0.5f, true, false}; }

BigPlayerDataV positionRecord() { return BigPlayerDataV{1.5f, 2.0f, -3.25f}; }

// The graph is declared first and stays alive until the bytes are written, since root refers to
// its nodes by pointer. An unknown name and a failed write both throw, so a caller never receives
// an empty result in place of an error.
std::vector<std::uint8_t> writeCase(const std::string& name) {
    nrbf::Graph g;
    nrbf::Encoder e(g);
    Value root;
    if (name == "fresh") root = encode(e, freshRecord());
    else if (name == "populated") root = encode(e, populatedRecord());
    else if (name == "mixed") root = encode(e, mixedRecord());
    else if (name == "menu") root = encode(e, menuRecord());
    else if (name == "position") root = encode(e, positionRecord());
    else throw std::invalid_argument("unknown case " + name);
    nrbf::WriteResult w = nrbf::write(root);
    if (!w.ok()) throw std::runtime_error(w.error);
    return w.bytes;
}

// Built once, on the first call, and kept for the life of the program, so a pointer to it can be
// put into ReadOptions.
const nrbf::ClassCatalog& catalog() {
    static const nrbf::ClassCatalog c = [] {
        nrbf::ClassCatalog cat;
        for (const ClassPtr& cls : {kPrefGo, kDoor, kPoint, kVec3, kEnemy, kProgress, kMenu, kPosition}) cat.add(cls);
        // Lists and dictionary entries are classes too, one for each element type, so they have to
        // be registered next to the records themselves.
        for (const TypeRef& t : {kStringT, kIntT, kPrefGoT, kDoorT, kPointT, kEnemyT}) {
            cat.add(nrbf::listClass(t));
            cat.add(nrbf::keyValuePairClass(kIntT, nrbf::listOf(t)));
        }
        return cat;
    }();
    return c;
}

// A failed read or decode returns no bytes and leaves its message in error, which must not be
// null.
std::vector<std::uint8_t> rewriteProgress(const std::vector<std::uint8_t>& bytes, std::string* error) {
    nrbf::ReadOptions options;
    options.classes = &catalog();
    nrbf::ReadResult r = nrbf::read(bytes, options);
    if (!r.ok()) {
        *error = r.error->describe();
        return {};
    }
    nrbf::Decoder d;
    std::optional<PlayerDataV> record = decodeProgress(d, r.document.root);
    if (!record) {
        *error = d.error();
        return {};
    }
    // A new graph makes sure that the output is built from the C++ record alone, with no node
    // taken over from the graph that was read.
    nrbf::Graph g;
    nrbf::Encoder e(g);
    nrbf::WriteResult w = nrbf::write(encode(e, *record));
    *error = w.error;
    return w.bytes;
}

}  // namespace fixture
