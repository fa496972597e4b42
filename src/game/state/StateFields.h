// How the game state's own types read and write as registry values (scenarios, the inspector):
// a list as a list of its items, a dictionary as a map from the key's text, a record as a map of
// its members. Dictionaries and records are read-only by name.
#pragma once

#include <string>

#include "engine/core/Registry.h"
#include "game/state/SaveRecords.h"

namespace engine {

// Both directions go through the vector codec, so the item type T needs a FieldCodec of its own.
template <class T> struct FieldCodec<nrbf::List<T>> {
    static constexpr const char* name = "list";
    static Value get(const nrbf::List<T>& l) { return FieldCodec<std::vector<T>>::get(l.items()); }
    static std::string set(nrbf::List<T>& out, const Value& v, DecodeContext& ctx) {
        // Items are decoded into a temporary first: if one fails, its error is returned and the
        // list keeps its old content.
        std::vector<T> items;
        if (std::string err = FieldCodec<std::vector<T>>::set(items, v, ctx); !err.empty()) return err;
        // The list object is refilled in place, not replaced, so everyone holding it by shared
        // pointer sees the new items.
        out.clear();
        for (T& item : items) out.add(std::move(item));
        return {};
    }
};

// The key type must be one std::to_string accepts, such as the int scene index: key 3 is shown as
// "3". Entries come out in the order forEach visits them.
template <class K, class V> struct FieldCodec<nrbf::Dictionary<K, V>> {
    static constexpr const char* name = "map";
    static Value get(const nrbf::Dictionary<K, V>& d) {
        Value::Map m;
        d.forEach([&](const K& k, const V& v) { m.emplace_back(std::to_string(k), FieldCodec<V>::get(v)); });
        return m;
    }
    // A non-empty string means failure, so every write is refused without looking at the value.
    static std::string set(nrbf::Dictionary<K, V>&, const Value&, DecodeContext&) { return "a map is read-only here"; }
};

namespace detail {
// One message for the three record codecs below; being non-empty, it makes each of their set calls
// fail.
inline std::string readOnlyRecord() { return "a save record is read-only here"; }
}  // namespace detail

// Each member is listed by hand, so one added to the record stays invisible here until it is added
// to this map too.
template <> struct FieldCodec<game::PrefGo> {
    static constexpr const char* name = "PrefGo";
    static Value get(const game::PrefGo& r) {
        return Value::Map{{"_scene", r._scene},         {"_spPointNamber", r._spPointNamber}, {"_detalFree", r._detalFree},
                          {"_namPrefab", r._namPrefab}, {"_hendOfset", r._hendOfset},         {"_svX", r._svX},
                          {"_svY", r._svY},             {"_svZ", r._svZ}};
    }
    static std::string set(game::PrefGo&, const Value&, DecodeContext&) { return detail::readOnlyRecord(); }
};
// Plug and door members are both written, whichever the record describes: one built for plug 5
// also shows _doorId 0 and _doorOpen false.
template <> struct FieldCodec<game::DoorZaglushka> {
    static constexpr const char* name = "DoorZaglushka";
    static Value get(const game::DoorZaglushka& r) {
        return Value::Map{{"_scene", r._scene}, {"_zaglushkanamber", r._zaglushkanamber}, {"_zaglushkaDerevo", r._zaglushkaDerevo},
                          {"_doorId", r._doorId}, {"_doorOpen", r._doorOpen}};
    }
    static std::string set(game::DoorZaglushka&, const Value&, DecodeContext&) { return detail::readOnlyRecord(); }
};
template <> struct FieldCodec<game::PlayerSpaunPoint> {
    static constexpr const char* name = "PlayerSpaunPoint";
    static Value get(const game::PlayerSpaunPoint& r) {
        return Value::Map{{"_levelIndex", r._levelIndex}, {"PlPonitX", r.PlPonitX}, {"PlPonitY", r.PlPonitY}, {"PlPonitZ", r.PlPonitZ}};
    }
    static std::string set(game::PlayerSpaunPoint&, const Value&, DecodeContext&) { return detail::readOnlyRecord(); }
};

}  // namespace engine
