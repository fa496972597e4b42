#include <cstdlib>
#include <span>
#include <type_traits>

#include "Targets.h"
#include "game/state/AllScore.h"
#include "game/state/SaveChecks.h"
#include "game/state/SaveCodec.h"
#include "nrbf/Dump.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace fuzz {
namespace {

void require(bool promise) {
    if (!promise) std::abort();
}

// Whatever the bare reader accepts must dump, and what it writes must read again; whatever it
// refuses must be refused with a reason at an offset inside the input.
// Returns the root's class name ("" when the root is not an object or nothing was read).
std::string rawGraph(std::span<const std::uint8_t> bytes, const nrbf::ReadOptions& options) {
    nrbf::ReadResult r = nrbf::read(bytes, options);
    if (!r.ok()) {
        require(r.error->offset <= bytes.size() && !r.error->message.empty());
        return {};
    }
    (void)nrbf::dump(r.document.root);
    nrbf::WriteResult w = nrbf::write(r.document.root);
    if (w.ok()) require(nrbf::read(w.bytes, options).ok());
    auto* o = std::get_if<nrbf::Object*>(&r.document.root);
    return o ? (*o)->cls->name : std::string{};
}

template <class Read, class Write>
void record(std::span<const std::uint8_t> bytes, Read read, Write write) {
    std::string error;
    auto r = read(bytes, error);
    if (!r) {
        require(!error.empty());
        return;
    }
    std::vector<std::uint8_t> again = write(*r, error);
    require(!again.empty() && error.empty());
    require(read(again, error).has_value());
    // What the game does next: the values it would not trust are clamped, and the record is
    // still one it can write.
    if constexpr (std::is_same_v<std::decay_t<decltype(*r)>, game::SaveLoad::PlayerDataV>) {
        (void)game::checkProgressValues(*r, 6, *game::AllScore::_levelDatalNeed, game::AllScore::StartPlayerHelth);
        require(!write(*r, error).empty());
    } else if constexpr (std::is_same_v<std::decay_t<decltype(*r)>, game::SaveLoad::Datamenu>) {
        (void)game::checkMenuValues(*r);
    }
}

}  // namespace

int saveReader(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    rawGraph(bytes, {});
    nrbf::ReadOptions withClasses;
    withClasses.classes = &game::saveClassCatalog();
    const std::string root = rawGraph(bytes, withClasses);
    // A record reader refuses every other root class at once; each is tried on its own class,
    // and the progress reader (the one that matters most) also on every other input.
    const game::SaveClasses& c = game::saveClasses();
    if (root == c.menu->name) record(bytes, game::readMenuRecord, game::writeMenuRecord);
    else if (root == c.position->name) record(bytes, game::readPositionRecord, game::writePositionRecord);
    else record(bytes, game::readProgressRecord, game::writeProgressRecord);
    return 0;
}

}  // namespace fuzz
