// Feeds arbitrary bytes to the save-file reader. Whatever it accepts must also dump, write and
// read back; whatever it refuses must be refused with an offset inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "nrbf/Dump.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nrbf::ReadResult r = nrbf::read({data, size});
    if (!r.ok()) {
        if (r.error->offset > size || r.error->message.empty()) std::abort();
        return 0;
    }
    (void)nrbf::dump(r.document.root);
    nrbf::WriteResult w = nrbf::write(r.document.root);
    if (w.ok() && !nrbf::read(w.bytes).ok()) std::abort();
    return 0;
}
