#include <cstdlib>
#include <span>

#include "Targets.h"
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
void rawGraph(std::span<const std::uint8_t> bytes, const nrbf::ReadOptions& options) {
    nrbf::ReadResult r = nrbf::read(bytes, options);
    if (!r.ok()) {
        require(r.error->offset <= bytes.size() && !r.error->message.empty());
        return;
    }
    (void)nrbf::dump(r.document.root);
    nrbf::WriteResult w = nrbf::write(r.document.root);
    if (w.ok()) require(nrbf::read(w.bytes, options).ok());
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
}

}  // namespace

int saveReader(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    rawGraph(bytes, {});
    nrbf::ReadOptions withClasses;
    withClasses.classes = &game::saveClassCatalog();
    rawGraph(bytes, withClasses);
    record(bytes, game::readProgressRecord, game::writeProgressRecord);
    record(bytes, game::readMenuRecord, game::writeMenuRecord);
    record(bytes, game::readPositionRecord, game::writePositionRecord);
    return 0;
}

}  // namespace fuzz
